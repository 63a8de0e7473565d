// The half bounds built: which steps a wall can hold along an axis, and the backward search over one exact ball and one coordinate.
#include "half_bound.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "rules/ball.h"
#include "rules/collision.h"
#include "shared/globals.h"

namespace {

// held[c][d]: a step along the axis from c in direction d (0: minus, 1:
// plus) meets a wall for some place across.
std::vector<std::array<bool, 2>> walled_steps(int level, bool vertical)
{
    const int n = vertical ? ROWS : COLUMNS, m = vertical ? COLUMNS : ROWS;
    std::vector<std::array<bool, 2>> held(n, {false, false});
    BALL probe(0, 0);
    for (int c = 0; c < n; ++c)
        for (int o = 0; o < m; ++o) {
            const place at = vertical ? place{o * STEP, c * STEP} : place{c * STEP, o * STEP};
            probe.replace(at.x, at.y);
            probe.shift_c_boxes();
            if (check_collision(probe.call_c_boxes(), levels[level])) {
                if (c > 0)
                    held[c - 1][1] = true;
                if (c + 1 < n)
                    held[c + 1][0] = true;
            }
        }
    return held;
}

}  // namespace

half_bound::half_bound(int level, bool vertical, const lone_ball& lone)
    : vertical_(vertical), n_(vertical ? ROWS : COLUMNS)
{
    const std::vector<std::array<bool, 2>> walled = walled_steps(level, vertical);
    along_.resize(PLACES);
    for (int p = 0; p < PLACES; ++p) {
        const place at = place_of(p);
        along_[p] = (vertical_ ? at.y : at.x) / STEP;
    }
    std::vector<bool> goal_along(n_, false);
    for (int p = 0; p < PLACES; ++p)
        if (lone.frames[p] == 0)
            goal_along[along_[p]] = true;

    frames_.assign(static_cast<std::size_t>(PLACES) * n_, UNREACHABLE);
    std::vector<int> queue;
    for (int p = 0; p < PLACES; ++p)
        if (lone.frames[p] == 0)
            for (int c = 0; c < n_; ++c)
                if (goal_along[c]) {
                    frames_[p * n_ + c] = 0;
                    queue.push_back(p * n_ + c);
                }
    // For each velocity: its step along the axis, and its partial
    // velocities other than itself.
    struct velocity_parts {
        int v;
        std::vector<int> held;
    };
    std::array<velocity_parts, ACTIONS> split;
    for (int a = 0; a < ACTIONS; ++a) {
        split[a].v = (vertical_ ? VELOCITIES[a].yVel : VELOCITIES[a].xVel) / STEP;
        const std::vector<int> parts = partial_velocities(a);
        split[a].held.assign(parts.begin() + 1, parts.end());
    }
    std::uint16_t* frames = frames_.data();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int q = queue[head];
        const int qe = q / n_, qo = q % n_;
        const std::uint16_t next = static_cast<std::uint16_t>(frames[q] + 1);
        auto reach = [&](int pe, int o) {
            const int p = pe * n_ + o;
            if (frames[p] == UNREACHABLE) {
                frames[p] = next;
                queue.push_back(p);
            }
        };
        for (int a = 0; a < ACTIONS; ++a) {
            const int v = split[a].v;
            // The second ball came from qo - v, having stepped, or stayed
            // at qo: free along no axis step, at the edge or a wall, and
            // otherwise only when held by the first.
            const bool stepped = v != 0 && qo - v >= 0 && qo - v < n_;
            const bool stay_free = v == 0 || qo + v < 0 || qo + v >= n_ || walled[qo][v < 0 ? 0 : 1];
            const int* in = &lone.from[lone.first[static_cast<std::size_t>(qe) * ACTIONS + a]];
            const int* in_end = &lone.from[lone.first[static_cast<std::size_t>(qe) * ACTIONS + a + 1]];
            for (; in != in_end; ++in) {
                const int pe = *in;
                const bool close = std::abs(along_[pe] - qo) <= NEAR;
                if (stay_free || close)
                    reach(pe, qo);
                if (stepped)
                    reach(pe, qo - v);
            }
            // The first ball held back by the second: only when near.
            for (const int held : split[a].held) {
                const std::size_t e = static_cast<std::size_t>(qe) * ACTIONS + held;
                for (int i = lone.first[e]; i < lone.first[e + 1]; ++i) {
                    const int pe = lone.from[i];
                    if (std::abs(along_[pe] - qo) <= NEAR)
                        reach(pe, qo);
                    if (stepped && std::abs(along_[pe] - (qo - v)) <= NEAR)
                        reach(pe, qo - v);
                }
            }
        }
    }
}
