// The lone-ball bound: every place's moves by the real BALL, turned round, and a breadth-first walk back from the finish.
#include "lone_ball.h"

#include "frame_step.h"
#include "rules/collision.h"
#include "shared/globals.h"

// Plays each velocity from each place with the real move, then turns those moves round so that the
// walk back from the finish can ask which places lead into a given one. The forward moves fill
// next, a counting sort of them fills first and from, and the breadth-first walk reads these two
// to fill frames.
lone_ball lone_ball_of(int level, std::array<BALL, ACTIONS>& balls)
{
    lone_ball lone;
    const std::vector<SDL_Rect> nobody;
    const std::size_t edges = static_cast<std::size_t>(PLACES) * ACTIONS;
    lone.next.resize(edges);
    lone.first.assign(edges + 1, 0);
    for (int p = 0; p < PLACES; ++p) {
        const place at = place_of(p);
        for (int a = 0; a < ACTIONS; ++a) {
            balls[a].replace(at.x, at.y);
            balls[a].move(levels[level], nobody);
            const place to = where(balls[a]);
            const int q = place_index(to.x, to.y);
            lone.next[static_cast<std::size_t>(p) * ACTIONS + a] = q;
            // Counted one slot late so that the running sum below turns counts into starts: counts
            // 2, 0, 3, stored as 0, 2, 0, 3, become 0, 2, 2, 5.
            ++lone.first[static_cast<std::size_t>(q) * ACTIONS + a + 1];
        }
    }
    for (std::size_t e = 0; e < edges; ++e)
        lone.first[e + 1] += lone.first[e];
    lone.from.resize(edges);
    // A copy, because each cursor moves on as its range fills while first must keep the starts.
    std::vector<int> fill(lone.first.begin(), lone.first.end() - 1);
    for (std::size_t e = 0; e < edges; ++e) {
        const std::size_t into = static_cast<std::size_t>(lone.next[e]) * ACTIONS + e % ACTIONS;
        lone.from[fill[into]++] = static_cast<int>(e / ACTIONS);
    }

    lone.frames.assign(PLACES, UNREACHABLE);
    std::vector<int> queue;
    BALL probe(0, 0);
    for (int p = 0; p < PLACES; ++p) {
        const place at = place_of(p);
        probe.replace(at.x, at.y);
        probe.shift_c_boxes();
        if (check_collision(probe.call_c_boxes(), finish[level])) {
            lone.frames[p] = 0;
            queue.push_back(p);
        }
    }
    // Each move costs one frame, so the first visit already gives a place its fewest frames;
    // places never met stay UNREACHABLE.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int q = queue[head];
        for (int a = 0; a < ACTIONS; ++a) {
            const std::size_t e = static_cast<std::size_t>(q) * ACTIONS + a;
            for (int i = lone.first[e]; i < lone.first[e + 1]; ++i) {
                const int p = lone.from[i];
                if (lone.frames[p] == UNREACHABLE) {
                    lone.frames[p] = static_cast<std::uint16_t>(lone.frames[q] + 1);
                    queue.push_back(p);
                }
            }
        }
    }
    return lone;
}
