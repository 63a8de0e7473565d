// The composite glyphs of a TrueType font, walked as FreeType loads them: how deep their components nest, and how many glyphs make each.
#include "files/composite_glyphs.h"

#include <algorithm>

#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H

#include "files/data_file.h"

namespace {

// The flags of a component, as TrueType stores them.
constexpr unsigned ARGS_ARE_WORDS = 0x0001, HAS_SCALE = 0x0008, MORE_COMPONENTS = 0x0020, HAS_XY_SCALE = 0x0040,
                   HAS_2X2 = 0x0080;

}  // namespace

composite_glyphs::composite_glyphs(FT_Face face) : face_(face)
{
    // The tables as FreeType has them, unpacked from a WOFF or WOFF2 file.
    std::vector<unsigned char> head, maxp;
    if (!read(TTAG_head, head) || head.size() < 54 || !read(TTAG_maxp, maxp) || maxp.size() < 6 ||
        !read(TTAG_loca, loca_) || !read(TTAG_glyf, glyf_))
        return;
    outlines_ = true;
    long_offsets_ = be16(head.data() + 50) != 0;
    count_ = be16(maxp.data() + 4);
    made_.resize(count_);
    state_.assign(count_, 0);
}

bool composite_glyphs::read(FT_ULong table, std::vector<unsigned char>& into) const
{
    FT_ULong size = 0;
    if (FT_Load_Sfnt_Table(face_, table, 0, nullptr, &size) != 0)
        return false;
    into.resize(size);
    return size == 0 || FT_Load_Sfnt_Table(face_, table, 0, into.data(), &size) == 0;
}

// Where a glyph's data starts in glyf; the next glyph's start ends it.
std::size_t composite_glyphs::offset(FT_UInt glyph) const
{
    if (long_offsets_)
        return 4 * (glyph + 1) <= loca_.size() ? be32(loca_.data() + 4 * glyph) : 0;
    return 2 * (glyph + 1) <= loca_.size() ? 2 * std::size_t(be16(loca_.data() + 2 * glyph)) : 0;
}

glyph_make composite_glyphs::of(FT_ULong c)
{
    if (!outlines_)
        return {};
    return walk(FT_Get_Char_Index(face_, c), 0);
}

// FreeType loads each component whole, in order, as it meets it, and stops
// at a component that names a glyph the font lacks or one it is already
// inside. The walk keeps what it learnt of each glyph; its own recursion
// goes no deeper than the limit.
glyph_make composite_glyphs::walk(FT_UInt glyph, int level)
{
    glyph_make made;
    if (glyph >= count_ || state_[glyph] == 1)
        return made;  // FreeType stops there with an error
    if (state_[glyph] == 2)
        return made_[glyph];
    const std::size_t at = offset(glyph), end = offset(glyph + 1);
    if (end < at + 10 || end > glyf_.size() || static_cast<Sint16>(be16(glyf_.data() + at)) >= 0) {
        state_[glyph] = 2;
        return made_[glyph] = made;  // an empty or simple glyph
    }
    state_[glyph] = 1;
    std::size_t p = at + 10;
    unsigned flags = MORE_COMPONENTS;
    while ((flags & MORE_COMPONENTS) && p + 4 <= end) {
        flags = be16(glyf_.data() + p);
        const FT_UInt component = be16(glyf_.data() + p + 2);
        p += 4 + ((flags & ARGS_ARE_WORDS) ? 4 : 2) +
             ((flags & HAS_2X2)        ? 8
              : (flags & HAS_XY_SCALE) ? 4
              : (flags & HAS_SCALE)    ? 2
                                       : 0);
        if (level >= COMPOSITE_DEPTH_LIMIT) {
            made.depth = COMPOSITE_DEPTH_LIMIT + 1;  // deep enough to be refused: not followed further
            break;
        }
        const glyph_make below = walk(component, level + 1);
        made.depth = std::max(made.depth, below.depth + 1);
        made.loads = std::min(made.loads + below.loads, COMPOSITE_LOADS_LIMIT + 1);
        if (made.depth > COMPOSITE_DEPTH_LIMIT || made.loads > COMPOSITE_LOADS_LIMIT)
            break;
    }
    made.depth = std::min(made.depth, COMPOSITE_DEPTH_LIMIT + 1);
    state_[glyph] = 2;
    return made_[glyph] = made;
}
