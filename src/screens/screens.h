// The pictures of the three screens: the title, a play frame and the end screen, each drawn whole from the background up.
#pragma once

#include "SDL.h"
#include "SDL_ttf.h"

#include "rules/play.h"

// The two fonts and the two text colours every screen writes with.
struct fonts_and_colors {
    TTF_Font* font;   // the title's name
    TTF_Font* font2;  // every other line
    SDL_Color textcolor;
    SDL_Color textcolor2;
};

// Opens the two fonts (a font that cannot be opened is null, after a warning
// naming its file) and sets the two colours. The fonts stay open until the
// font library is shut down or the caller closes them.
fonts_and_colors open_fonts_and_colors();

// Each draws into screen without presenting it: the caller flips.
void draw_title_screen(const fonts_and_colors& look);
// The current level's walls and finish area (none once the tenth level is
// won), both balls and the two score lines. The still part (background, walls
// and finish) is copied from one picture composed at the level's first frame
// wherever that shows what drawing it piece by piece shows (still_picture.h).
// C linkage lets a test watch every play frame the entry function draws.
extern "C" void draw_play_screen(play_state& play, const fonts_and_colors& look);
// The total score with its thanks.
void draw_end_screen(const fonts_and_colors& look);
