// The globals every screen shares, with who writes each; the game's constants come with them from constants.h.
#pragma once

#include <vector>

#include "SDL.h"

#include "shared/constants.h"
#include "shared/timer.h"

// The two balls' start points of one level: each is the top-left corner of a
// ball's 20x20 square.
struct position {
    int x;
    int y;
    int x2;
    int y2;
};

// Surfaces. Written once at start-up by the entry function (screen from the
// video mode, the three images through load_image) and released at shutdown;
// screen belongs to SDL and is never freed by the game.
extern SDL_Surface* screen;
extern SDL_Surface* ball;       // "ball.bmp", drawn by BALL::show
extern SDL_Surface* wall_text;  // "wall.jpg", shows through the walls
extern SDL_Surface* bg;         // "bg.jpg", drawn first on every screen
// Written only by apply_centered_text, which renders, draws and frees it in
// one call: outside that call it refers to no live surface.
extern SDL_Surface* message;

// The play screen's still part (the background, a level's walls and its
// finish area) composed once into a surface of the screen's format, which
// every frame of that level copies whole. Written only by still_picture.cpp:
// composed at the first frame of each level, freed when the level, an image
// or the screen's format changes and at shutdown, before the images; and
// switched off only by the benchmark and the tests, which compare frames
// drawn piece by piece.
struct composed_still {
    SDL_Surface* picture = nullptr;   // null: none yet, or the frame is drawn piece by piece
    bool tried = false;               // composing was tried for the level and images below
    int level = 0;                    // LEVEL_COUNT once the tenth level is won
    const SDL_Surface* bg = nullptr;  // the images it was composed from
    const SDL_Surface* wall_text = nullptr;
    bool switched_off = false;  // every frame drawn piece by piece
};
extern composed_still still;

// The level tables, filled once by init_levels, init_finishes and
// init_startes during the play set-up and read-only from then on.
extern std::vector<SDL_Rect> levels[LEVEL_COUNT];
extern SDL_Rect finish[LEVEL_COUNT];
extern position start_pos[LEVEL_COUNT];

// The frame timer, restarted by the play loop at the top of every frame.
extern TIMER fps;

// Written by the play rules: set at the play set-up, counted down once per
// frame that ends within its budget, and moved into score when a level is won.
// The end screen reads score.
extern int score;
extern int prescore;
