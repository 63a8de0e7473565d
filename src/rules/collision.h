// The overlap tests between rectangle lists and rectangles that movement and the finish use.
#pragma once

#include <vector>

#include "SDL.h"

// True when some box of A shares interior area with some box of B; boxes that
// only touch along an edge or at a corner do not overlap.
bool check_collision(std::vector<SDL_Rect> A, std::vector<SDL_Rect> B);
// True when some box of A shares interior area with B.
bool check_collision(std::vector<SDL_Rect> A, SDL_Rect B);
