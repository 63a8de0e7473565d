// orbiduo-solve: prints the fewest frames that win each level and writes an input script that plays the whole game that way.
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "solver.h"

namespace {

// Returns the exit status 2 so that main can print the help and leave in one statement; 1 is kept
// for a level that cannot be won or a file that cannot be written.
int usage()
{
    std::cerr << "usage: orbiduo-solve [--script FILE] [--table FILE]\n"
                 "  prints the fewest frames per level, their sum and the best total score;\n"
                 "  --script writes a winning input script, --table a copy of the table\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* script_path = nullptr;
    const char* table_path = nullptr;
    // Each option takes the argument after it, and ++i steps over that value. An option given
    // last, as in "--table" alone, fails the i + 1 < argc test and ends in usage(). Given twice,
    // the later path wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script_path = argv[++i];
        else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc)
            table_path = argv[++i];
        else
            return usage();
    }

    // A steady clock, so that setting the system's time during a long search cannot spoil the
    // figure.
    const auto begin = std::chrono::steady_clock::now();
    const game_solution game = solve_game();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    // Rendered once into memory, so that the console and the --table file get the same text.
    std::ostringstream table;
    write_table(table, game);
    std::cout << table.str();
    std::uint64_t expanded = 0;
    for (const level_solution& level : game.levels) {
        expanded += level.expanded;
        std::cout << "level " << level.level << ": " << level.expanded << " positions searched in "
                  << level.seconds << " s"
                  << (level.outline_may_matter ? "; where myBall2 won the level before can matter" : "")
                  << (level.searched_again ? "; searched again with the outline it left" : "") << '\n';
    }
    std::cout << "searched " << expanded << " positions in " << seconds << " s\n";
    std::cout << "workers: " << thread_count(0) << ", one per processor it may run on\n";
    std::cout << (game.proven_best ? "no other way of winning the earlier levels does better\n"
                                   : "levels searched again may do better after other wins\n");

    // Comes before the all_won test, so the table is written even when a level cannot be won.
    if (table_path != nullptr) {
        std::ofstream out(table_path);
        out << table.str();
        if (!out) {
            std::cerr << "orbiduo-solve: cannot write " << table_path << '\n';
            return 1;
        }
    }
    // Ends with 1 even where no --script was asked for, and before the script's file is opened, so
    // a file already at that path keeps its content.
    if (!game.all_won) {
        std::cerr << "orbiduo-solve: a level cannot be won; no script written\n";
        return 1;
    }
    if (script_path != nullptr) {
        std::ofstream out(script_path);
        write_script(out, script_for(game), game);
        if (!out) {
            std::cerr << "orbiduo-solve: cannot write " << script_path << '\n';
            return 1;
        }
    }
    return 0;
}
