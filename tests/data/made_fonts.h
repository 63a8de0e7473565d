// Fonts made at test time from the game's own TrueType face: as WOFF and WOFF2, with tables spoiled, and a small Type 1 font.
#pragma once

#include <string>

#include "spoiled_file.h"

// The TrueType font in sfnt as a WOFF font, its tables compressed; with a
// table of extra zero bytes as well, when extra_zeros is not 0.
bytes woff_of(const bytes& sfnt, unsigned long long extra_zeros = 0);
// The TrueType font in sfnt as a WOFF2 font, its tables stored whole in the
// Brotli stream.
bytes woff2_of(const bytes& sfnt);
// The TrueType font in sfnt with its em square made 16 units: every glyph
// then stands tens of ems tall and wide.
bytes with_em_of_16(bytes sfnt);
// The TrueType font in sfnt with every kerning pair of its "kern" table
// moving the second letter units on (by default the furthest a kern table
// can, 32767 units).
bytes with_huge_kerning(bytes sfnt, int units = 0x7FFF);
// A Type 1 font in a .pfb file whose digits and capitals are each a filled
// box; with subroutine_bomb, each box first calls subroutine 0, and
// subroutines 0 to 8 each call the next 16 times, without recursion.
bytes type1_pfb(bool subroutine_bomb = false);
// The same as an OpenType font of CFF outlines, and its bomb.
bytes cff_font(bool subroutine_bomb = false);
// The TrueType font in sfnt with every glyph but glyph 0 a composite of a
// chain of composites depth deep, which ends at glyph 0.
bytes with_composite_chain(const bytes& sfnt, int depth);
// The TrueType font in sfnt with every glyph but glyph 0 a composite of
// components glyphs: glyph 0, and an empty glyph for the rest.
bytes with_composite_fan(const bytes& sfnt, int components);
