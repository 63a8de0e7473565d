// The table orbiduo-solve prints: each level's fewest frames and the score they leave.
#pragma once

#include <iosfwd>

#include "solution.h"

// Frames and level score per level, the sum of the frames and the best total
// score.
void write_table(std::ostream& out, const game_solution& game);
