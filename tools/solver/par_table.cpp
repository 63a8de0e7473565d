// The table orbiduo-solve prints: each level's fewest frames and the score they leave.
#include "par_table.h"

#include <iomanip>
#include <ostream>

void write_table(std::ostream& out, const game_solution& game)
{
    out << "level  frames  level score\n";
    for (const level_solution& level : game.levels) {
        out << std::setw(5) << level.level;
        if (level.won)
            out << std::setw(8) << level.frames << std::setw(13) << level_score(level.frames) << '\n';
        else
            out << "    none  cannot be won\n";
    }
    out << "  sum" << std::setw(8) << game.total_frames << '\n';
    out << "best total score: " << game.best_score << '\n';
}
