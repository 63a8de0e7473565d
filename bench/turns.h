// Two pieces of work timed in alternating turns within one run, the spread of the ratio of their times over the turns, and its table rows.
#pragma once

#include <functional>
#include <string>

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

// How a ratio b/a is printed: as it is, as b's percentage over a, or as b's
// percentage of a.
enum class shown { times, percent_over, percent_of };

// The heading of a table of ratios: the names of a's and b's columns and of
// the ratio's.
void ratio_header(const char* a, const char* b, const char* ratio);
// One ratio with its spread: the median, the quartiles and the extremes of
// the per-turn ratios.
void ratio_row(const std::string& label, const turn_ratio& r, shown as = shown::times);
