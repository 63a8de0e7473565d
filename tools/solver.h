// The level solver: the fewest frames to win each level, searched with the game's own moves, and the input scripts that play them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "SDL.h"

// Both balls' velocity in one frame; each component is -5, 0 or 5.
struct frame_velocity {
    int xVel;
    int yVel;
};

struct level_solution {
    int level = 0;
    bool won = false;
    // The frame of the level in which it is won, counted from 1; 0 when the
    // level cannot be won.
    int frames = 0;
    std::vector<frame_velocity> velocities;  // one per frame, the winning frame last
    // The velocity myBall's first step takes: velocities[0] unless the
    // outline left over from the level before holds it back on an axis.
    frame_velocity first_held = {0, 0};
    // Where the balls stand after the winning frame's moves: myBall2's outline
    // stays there into the next level's first frame.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint64_t expanded = 0;  // positions whose successors were tried
    double seconds = 0;          // how long the search took
    // Set by solve_game: where myBall2 won the level before can change
    // myBall's first move here.
    bool outline_may_matter = false;
    // Set by solve_game: searched a second time, with the outline myBall2
    // really left, because the first search's first frame needed another.
    bool searched_again = false;
};

// How many threads a search asked for `threads` starts: that many, or for 0
// one per processor this process may run on, at most 16.
int thread_count(int threads);

// Searches level `level` (the level tables filled) from its start points with
// both balls at rest. `stale_outline` is the outline myBall2 shows in the
// level's first frame: where it stood when the previous level was won.
// `threads` workers share the moves (0: thread_count(0)).
level_solution solve_level(int level, const std::vector<SDL_Rect>& stale_outline, int threads = 0);

// The same search with the first frame letting some outline hold myBall back
// on either axis, as any outline left over from the level before could: no
// such outline lets the level be won in fewer frames.
level_solution solve_level_any_outline(int level, int threads = 0);

// myBall2's outline with its top-left corner at (x, y), built by a real BALL.
std::vector<SDL_Rect> outline_at(int x, int y);

struct game_solution {
    std::vector<level_solution> levels;  // ten, in play order
    bool all_won = false;
    int total_frames = 0;
    // 50000 less the frames that count down: every frame but the winning one.
    int best_score = 0;
    // Every level was won in the fewest frames that any outline left over
    // from the level before allows, so no other way of winning the earlier
    // levels gives a higher total.
    bool proven_best = false;
};

// Fills the level tables and solves the ten levels in order, each from where
// the previous one left myBall2's outline (level 0: where myBall2 is built).
// The levels are searched side by side first with any outline allowed, and
// a level is searched again with its real outline only if that changes its
// first frame.
game_solution solve_game(int threads = 0);

// Level score left when a level is won in its frames-th frame.
int level_score(int frames);

// One line of an input script: a key pressed or released in a play frame.
// Play frames count from 0 across all levels; the frame after a win is the
// next level's first.
struct script_event {
    long frame = 0;
    bool down = false;
    SDLKey key = SDLK_UNKNOWN;  // SDLK_UP, SDLK_DOWN, SDLK_LEFT or SDLK_RIGHT
};

// The key events that give the solution's velocities frame by frame.
// Velocities carry over from level to level, and no key is pressed twice or
// released unpressed.
std::vector<script_event> script_for(const game_solution& game);

// The key event to hand to the play rules.
SDL_Event to_sdl_event(const script_event& event);

// The text form: one event a line, "<frame> <down|up> <UP|DOWN|LEFT|RIGHT>";
// lines starting with '#' and blank lines are comments.
void write_script(std::ostream& out, const std::vector<script_event>& events,
                  const game_solution& game);
// False, with the line number and reason in `error`, on a malformed line or
// frames out of order.
bool read_script(std::istream& in, std::vector<script_event>& events, std::string& error);
// Reads the script at `path`; throws std::runtime_error when it cannot.
std::vector<script_event> load_script(const std::string& path);

// The table orbiduo-solve prints: frames and level score per level, the sum
// of the frames and the best total score.
void write_table(std::ostream& out, const game_solution& game);
