// Small builders the rules' tests share: rectangles, key events, and a ball's place read from its outline.
#pragma once

#include <utility>

#include "SDL.h"

#include "rules/ball.h"
#include "rules/key_event.h"

inline SDL_Rect rect(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

inline SDL_Event key(Uint8 type, SDLKey sym) { return key_event(type, sym); }

inline SDL_Event press(SDLKey sym) { return key(SDL_KEYDOWN, sym); }
inline SDL_Event release(SDLKey sym) { return key(SDL_KEYUP, sym); }

// A ball's top-left corner as its outline shows it (box 0 is at (x + 7, y)),
// which is its place whenever a move has just run.
inline std::pair<int, int> where(BALL& b)
{
    const SDL_Rect& top = b.call_c_boxes()[0];
    return {top.x - 7, top.y};
}
