// TIMER: milliseconds elapsed since it was last started, on SDL's tick counter.
#include "shared/timer.h"

#include "SDL.h"

TIMER::TIMER() : startTicks(0) {}

void TIMER::start() { startTicks = static_cast<int>(SDL_GetTicks()); }

int TIMER::get_ticks()
{
    // Unsigned subtraction, so a wrap of the 32-bit counter between start and
    // now still gives the true elapsed time.
    return static_cast<int>(SDL_GetTicks() - static_cast<Uint32>(startTicks));
}
