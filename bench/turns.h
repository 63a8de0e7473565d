// Two pieces of work timed in alternating turns within one run, and the spread of the ratio of their times over the turns.
#pragma once

#include <functional>

struct turn_ratio {
    int turns = 0;
    double a_us = 0, b_us = 0;  // the median time of one run of each
    // The ratio of b's time per run to a's, one per turn: its median,
    // quartiles and extremes.
    double median = 0, p25 = 0, p75 = 0, min = 0, max = 0;
};

// Each turn runs a `a_runs` times and b `b_runs` times back to back, timing
// each batch, in swapped order every other turn: on a machine whose load
// changes from second to second both see the same load, so their ratio holds
// where their times do not. One untimed turn first warms both.
turn_ratio in_turns(int turns, const std::function<void()>& a, int a_runs, const std::function<void()>& b,
                    int b_runs);
