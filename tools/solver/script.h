// Input scripts: the key events that play a solution frame by frame, their text form, and its reader.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "SDL.h"
#include "solution.h"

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
void write_script(std::ostream& out, const std::vector<script_event>& events, const game_solution& game);
// False, with the line number and reason in `error`, on a malformed line or
// frames out of order.
bool read_script(std::istream& in, std::vector<script_event>& events, std::string& error);
// Reads the script at `path`; throws std::runtime_error when it cannot.
std::vector<script_event> load_script(const std::string& path);
