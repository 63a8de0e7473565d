// The frames the benchmark times: the game set up as its entry function does, a play frame with and without its flip (its still part copied whole, or drawn piece by piece as before), a title pass, the same SDL calls made bare, and the floor.
#pragma once

#include "SDL.h"

#include "rules/play.h"
#include "screens/screens.h"

namespace frames {

constexpr int LEVELS_MEASURED[] = {0, 4, 9};  // the first, the largest wall, the most walls (57)

// Runs per batch in one turn, so that a batch lasts a few milliseconds.
constexpr int FRAME_RUNS = 4;   // frames with a flip
constexpr int DRAW_RUNS = 10;   // frames without
constexpr int BLIT_RUNS = 20;   // full-screen blits
constexpr int CODE_RUNS = 200;  // the game's own code of one frame

extern fonts_and_colors look;
extern SDL_Surface* plain_bg;  // bg without its colour key: the cheapest full-screen copy
extern play_state play;
extern bool quit;

// The game's images, fonts and screen on SDL's dummy drivers, from the game
// folder; exits with status 2 when that fails.
void set_up_game();
void tear_down_game();

// Starts the level afresh with both balls on their start points, its still
// picture composed.
void put_on_level(int level);
// One play frame as the play loop runs it, up to where it would sleep.
void play_frame();
// The same frame without its flip.
void play_frame_unflipped();
// The same two with the still part drawn piece by piece, as every frame was
// before it was composed once a level.
void play_frame_piece_by_piece();
void play_frame_unflipped_piece_by_piece();
void title_pass();
// A plain copy of the background and a flip: what any frame costs at least.
void floor_frame();
void blit_at(SDL_Surface* src, SDL_Rect* clip, int x, int y);
// One score line rendered, drawn and freed with bare SDL_ttf calls.
void bare_text(int y, const char* label, int value);
// How a frame's still part is drawn.
enum class still_part { copied, piece_by_piece };
// The SDL calls a play frame on this level needs and nothing else, with the
// balls' corners given.
void bare_frame(int level, int ball_x[2], int ball_y[2], bool flip, still_part still);
// The number of walls of a level.
int wall_count(int level);
// The balls' corners at the level's start.
void ball_corners(int level, int x[2], int y[2]);

}  // namespace frames
