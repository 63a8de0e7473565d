// The built-in level catalogue: ten levels of walls, finish areas and start points.
#pragma once

#include <vector>

#include "SDL.h"

constexpr int LEVEL_COUNT = 10;

// The two balls' start points of one level: each is the top-left corner of a
// ball's 20x20 square.
struct position {
    int x;
    int y;
    int x2;
    int y2;
};

// Each writes all ten entries of its table; running one again rewrites the
// same values.
void init_startes(position* start_pos);
void init_finishes(SDL_Rect* finish);
void init_levels(std::vector<SDL_Rect>* levels);
