// TIMER: milliseconds elapsed since it was last started, on SDL's tick counter.
#pragma once

#include <cstdint>

class TIMER {
public:
    TIMER();
    void start();
    int get_ticks();

private:
    int startTicks;
};
