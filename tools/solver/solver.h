// The level solver as its users see it: the fewest frames to win each level, searched with the game's own moves, and the input scripts that play them.
#pragma once

#include "game_solver.h"
#include "level_search.h"
#include "par_table.h"
#include "script.h"
#include "solution.h"
#include "team.h"
