// A key pressed or released, as SDL hands it to the game: how the solver and the tests drive the rules without SDL's queue.
#pragma once

#include "SDL.h"

// type is SDL_KEYDOWN or SDL_KEYUP.
inline SDL_Event key_event(Uint8 type, SDLKey sym)
{
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}
