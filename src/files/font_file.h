// Opening a font file: read whole, opened at the size the game draws it, and refused when drawing with it would cost too much.
#pragma once

#include "SDL_ttf.h"

// The largest font file the game reads, in MB; a WOFF or WOFF2 font may
// unpack to no more. The fonts are kept in memory while they are open, and a
// font for Chinese, Japanese and Korean as well is about 20 MB.
constexpr int FONT_FILE_LIMIT_MB = 32;
// The most a WOFF2 font may unpack to, in MB: FreeType (2.12 to 2.14) makes
// no larger font of one and refuses it with no reason given.
constexpr int WOFF2_UNPACKED_LIMIT_MB = 30;
// The most pixels a letter of printable ASCII (all the game writes) may take
// on a side, advance to the next one, or a line may be tall: drawing a letter
// makes a picture of it as large as its box, and a line as wide as its
// letters with their spacing. Ordinary fonts at 76 points stay within 120.
constexpr int GLYPH_SIDE_LIMIT = 480;
// The processor time loading the glyphs of printable ASCII may take when a
// font is checked, in seconds: many times what an ordinary font takes, also
// on a slow machine.
constexpr int FONT_LOAD_CPU_LIMIT_S = 2;

// The font in filename at the given size, or null (after one warning naming
// the file and why) when it cannot be read, is larger than the game reads,
// would draw its letters too large, or draws them blank. The font keeps its
// own copy of the file's bytes until it is closed.
TTF_Font* open_font_warned(const char* filename, int points);
