// The whole game solved: each level searched from where the one before left myBall2's outline, on one team of threads.
#pragma once

#include <vector>

#include "SDL.h"
#include "solution.h"

// myBall2's outline with its top-left corner at (x, y), built by a real BALL.
std::vector<SDL_Rect> outline_at(int x, int y);

// Fills the level tables and solves the ten levels in order, each from where
// the previous one left myBall2's outline (level 0: where myBall2 is built),
// on one team of thread_count(threads) members.
// The levels are searched side by side first with any outline allowed, and
// a level is searched again with its real outline only if that changes its
// first frame.
game_solution solve_game(int threads = 0);
