// The composite glyphs of a TrueType font, walked as FreeType loads them: how deep their components nest, and how many glyphs make each.
#pragma once

#include <cstddef>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// The most levels a letter's components may nest. FreeType before 2.14
// follows them as deep as they go, a level of its own recursion each, and a
// deep chain overflows the stack; 2.14 stops at a fixed depth no application
// can change. Ordinary fonts nest a few levels.
constexpr int COMPOSITE_DEPTH_LIMIT = 16;
// The most glyphs FreeType may load to make one letter: every component is
// loaded and its program run whole each time it is used, so composites of
// many components, each of many more, multiply. Ordinary fonts make a letter
// of a handful.
constexpr long COMPOSITE_LOADS_LIMIT = 64;

// How the glyph of one character is made.
struct glyph_make {
    int depth = 0;   // the levels of components below it, up to one past the limit
    long loads = 1;  // the glyphs loaded to make it, up to one past the limit
};

// Walks the TrueType glyph of character c in face (a font without TrueType
// outlines makes every glyph of itself alone) as FreeType loads it.
class composite_glyphs {
public:
    explicit composite_glyphs(FT_Face face);
    glyph_make of(FT_ULong c);

private:
    bool read(FT_ULong table, std::vector<unsigned char>& into) const;
    glyph_make walk(FT_UInt glyph, int level);
    std::size_t offset(FT_UInt glyph) const;

    FT_Face face_;
    bool outlines_ = false;
    bool long_offsets_ = false;
    FT_UInt count_ = 0;
    std::vector<unsigned char> loca_, glyf_;
    std::vector<glyph_make> made_;  // for each glyph walked
    std::vector<char> state_;       // 0 not walked, 1 being walked, 2 walked
};
