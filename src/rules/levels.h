// The built-in level catalogue: ten levels of walls, finish areas and start points.
#pragma once

#include <vector>

#include "SDL.h"

#include "shared/globals.h"

// Each writes all ten entries of its table; running one again rewrites the
// same values.
void init_startes(position* start_pos);
void init_finishes(SDL_Rect* finish);
void init_levels(std::vector<SDL_Rect>* levels);
