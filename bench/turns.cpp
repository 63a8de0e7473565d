// Two pieces of work timed in alternating turns within one run, the spread of the ratio of their times over the turns, and its table rows.
#include "turns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Mean wall time of one call in microseconds: the clock is read only around the whole batch, so
// its own cost is spread over the runs. `runs` must be at least 1, as it is the divisor.
double us_per_run(const std::function<void()>& work, int runs)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / runs;
}

// The value at fraction q of the sorted values, by the nearest rank.
double at(const std::vector<double>& sorted, double q)
{
    // Adding 0.5 before the cut rounds to the nearest index: of 4 values, q = 0.5 gives 0.5 * 3 +
    // 0.5 = 2, the upper of the middle two. An empty vector would wrap size() - 1 round.
    return sorted[static_cast<size_t>(q * (sorted.size() - 1) + 0.5)];
}

}  // namespace

turn_ratio in_turns(int turns, const std::function<void()>& a, int a_runs, const std::function<void()>& b,
                    int b_runs)
{
    us_per_run(a, a_runs);
    us_per_run(b, b_runs);
    std::vector<double> as, bs, ratios;
    // At least one turn, even for a count of zero or less, since at(), front() and back() need a
    // value.
    for (int t = 0; t < std::max(1, turns); ++t) {
        double ta, tb;
        if (t % 2 == 0) {
            ta = us_per_run(a, a_runs);
            tb = us_per_run(b, b_runs);
        } else {
            tb = us_per_run(b, b_runs);
            ta = us_per_run(a, a_runs);
        }
        as.push_back(ta);
        bs.push_back(tb);
        ratios.push_back(tb / ta);
    }
    // Sorting breaks the pairing by turn, so the ratios were taken first; their median need not
    // equal b_us / a_us.
    std::sort(as.begin(), as.end());
    std::sort(bs.begin(), bs.end());
    std::sort(ratios.begin(), ratios.end());
    turn_ratio r;
    r.turns = static_cast<int>(ratios.size());
    r.a_us = at(as, 0.5);
    r.b_us = at(bs, 0.5);
    r.median = at(ratios, 0.5);
    r.p25 = at(ratios, 0.25);
    r.p75 = at(ratios, 0.75);
    r.min = ratios.front();
    r.max = ratios.back();
    return r;
}

void ratio_header(const char* a, const char* b, const char* ratio)
{
    // The column widths match those in ratio_row, so change both together.
    std::printf("%-34s %9s %9s %8s %16s %16s\n", "", a, b, ratio, "middle half", "all turns");
}

void ratio_row(const std::string& label, const turn_ratio& r, shown as)
{
    // A ratio of 1.25 prints as 1.25, +25.0 or 125.00.
    auto f = [&](double v) {
        return as == shown::times ? v : as == shown::percent_over ? 100 * v - 100 : 100 * v;
    };
    const char* number = as == shown::percent_over ? "%+.1f" : "%.2f";
    // Equal ends give a single number, which is how the median is printed.
    auto text = [&](double lo, double hi) {
        char one[20], two[20];
        std::snprintf(one, sizeof one, number, f(lo));
        std::snprintf(two, sizeof two, number, f(hi));
        return std::string(one) + (hi == lo ? "" : ".." + std::string(two));
    };
    // The temporary strings live until printf returns, so their c_str() pointers hold.
    std::printf("%-34s %9.1f %9.1f %8s %16s %16s\n", label.c_str(), r.a_us, r.b_us,
                text(r.median, r.median).c_str(), text(r.p25, r.p75).c_str(), text(r.min, r.max).c_str());
}
