// The axis bound built: the frames still needed across, the walls that can hold a step, and the backward search over both balls' coordinates.
#include "axis_bound.h"

#include <algorithm>
#include <cstdlib>

#include "rules/ball.h"
#include "rules/collision.h"
#include "shared/globals.h"

axis_bound::axis_bound(int level, bool vertical, const std::vector<std::uint16_t>& alone)
    : vertical_(vertical), n_(vertical ? ROWS : COLUMNS), m_(vertical ? COLUMNS : ROWS), rest_(m_, UNREACHABLE)
{
    std::vector<bool> goal_along(n_, false), goal_across(m_, false);
    for (int c = 0; c < n_; ++c)
        for (int o = 0; o < m_; ++o)
            if (alone[index(c, o)] == 0)
                goal_along[c] = goal_across[o] = true;
    for (int o = 0; o < m_; ++o)
        for (int g = 0; g < m_; ++g)
            if (goal_across[g])
                rest_[o] = std::min<int>(rest_[o], std::abs(o - g));

    // held_[c][d]: the least rest after a wall holds a ball at c stepping
    // in direction d (0: minus, 1: plus); UNREACHABLE if no wall can.
    held_.assign(n_, {UNREACHABLE, UNREACHABLE});
    BALL probe(0, 0);
    for (int c = 0; c < n_; ++c)
        for (int o = 0; o < m_; ++o) {
            const place at = place_at(c, o);
            probe.replace(at.x, at.y);
            probe.shift_c_boxes();
            if (!check_collision(probe.call_c_boxes(), levels[level]))
                continue;
            const int r = std::max(0, rest_[o] - 1);
            if (c > 0)
                held_[c - 1][1] = std::min<int>(held_[c - 1][1], r);
            if (c + 1 < n_)
                held_[c + 1][0] = std::min<int>(held_[c + 1][0], r);
        }

    frames_.assign(static_cast<std::size_t>(n_) * n_ * m_, UNREACHABLE);
    std::vector<int> queue;
    for (int a = 0; a < n_; ++a)
        for (int b = 0; b < n_; ++b)
            if (goal_along[a] && goal_along[b]) {
                frames_[state_index(a, b, 0)] = 0;
                queue.push_back(state_index(a, b, 0));
            }
    // Backwards from the goal, each predecessor found by trying every
    // way into the state at hand.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int q = queue[head];
        const int r2 = q % m_, b2 = q / m_ % n_, a2 = q / m_ / n_;
        const std::uint16_t next = static_cast<std::uint16_t>(frames_[q] + 1);
        auto reach = [&](int a, int b, int low, int high) {
            for (int r = low; r <= high && r < m_; ++r) {
                const int p = state_index(a, b, r);
                if (frames_[p] == UNREACHABLE) {
                    frames_[p] = next;
                    queue.push_back(p);
                }
            }
        };
        // A frame with no step along the axis.
        reach(a2, b2, r2 + 1, r2 + 1);
        if (r2 == 0)
            reach(a2, b2, 0, 0);
        for (int d = 0; d < 2; ++d) {
            const int v = d == 0 ? -1 : 1;
            for (int moved_a = 0; moved_a < 2; ++moved_a)
                for (int moved_b = 0; moved_b < 2; ++moved_b) {
                    const int a = moved_a ? a2 - v : a2, b = moved_b ? b2 - v : b2;
                    if (a < 0 || a >= n_ || b < 0 || b >= n_)
                        continue;
                    const int ca = moved_a ? 0 : stay(a, b, d), cb = moved_b ? 0 : stay(b, a, d);
                    if (ca == UNREACHABLE || cb == UNREACHABLE)
                        continue;
                    if (moved_a && forced(a, d))
                        continue;
                    if (moved_b && forced(b, d))
                        continue;
                    const int c = std::max(ca, cb);
                    if (c > r2)
                        continue;
                    if (c == r2)
                        reach(a, b, 0, r2 + 1);
                    else
                        reach(a, b, r2 + 1, r2 + 1);
                }
        }
    }
}
