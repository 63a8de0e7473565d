// One level's search: A* over both balls' places from the level's start to a frame that wins it, its moves shared by a team.
#pragma once

#include <vector>

#include "SDL.h"
#include "solution.h"
#include "team.h"

// Searches level `level` (the level tables filled) from its start points with
// both balls at rest, on `member` of `crew` with the team's free members
// sharing its moves. `stale_outline` is the outline myBall2 shows in the
// level's first frame: where it stood when the previous level was won; null
// lets some outline hold myBall back there on either axis, as any outline
// left over from the level before could, so that no such outline lets the
// level be won in fewer frames.
level_solution search_level(int level, const std::vector<SDL_Rect>* stale_outline, team& crew, int member);

// The search with stale_outline on a team of its own with `threads` members
// (0: thread_count(0)).
level_solution solve_level(int level, const std::vector<SDL_Rect>& stale_outline, int threads = 0);

// The search with any outline allowed in the first frame, on a team of its own.
level_solution solve_level_any_outline(int level, int threads = 0);
