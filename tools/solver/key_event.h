// An arrow key pressed or released, as SDL hands it to the game.
#pragma once

#include "SDL.h"

// type is SDL_KEYDOWN or SDL_KEYUP.
SDL_Event key_event(Uint8 type, SDLKey sym);
