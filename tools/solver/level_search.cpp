// One level's search: the bounds that guide it, the positions met and waiting, and the batches of moves it hands its team.
#include "level_search.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "axis_bound.h"
#include "frame_step.h"
#include "grid.h"
#include "half_bound.h"
#include "lone_ball.h"
#include "node_table.h"
#include "open_list.h"

namespace {

level_solution search(int level, const std::vector<SDL_Rect>* stale_outline, team& crew, int member)
{
    level_solution result;
    result.level = level;
    const position& start = start_pos[level];
    if (!on_grid(start.x, start.y) || !on_grid(start.x2, start.y2))
        return result;

    std::vector<frame_balls> balls(crew.size());
    const lone_ball lone = lone_ball_of(level, balls[member].first);
    const std::vector<std::uint16_t>& alone = lone.frames;
    const axis_bound across(level, false, alone);
    const half_bound half_across(level, false, lone);
    const half_bound half_down(level, true, lone);
    auto estimate = [&](place a, place b) -> int {
        return std::max({static_cast<int>(alone[place_index(a.x, a.y)]),
                         static_cast<int>(alone[place_index(b.x, b.y)]), across.frames(a, b),
                         half_across.frames(a, b), half_across.frames(b, a), half_down.frames(a, b),
                         half_down.frames(b, a)});
    };

    node_table nodes;
    open_list open;
    const state START = node_table::NONE - 1;  // the level's first position, met with the stale outline
    bool found = false;
    state goal_parent = node_table::NONE;
    int goal_code = 0, goal_g = 0;

    // Files one successor of an expanded position, reached by `code`: the
    // velocity, plus ACTIONS times the velocity myBall was held back to in a
    // first frame. True when it wins.
    auto file = [&](state from, int g, int code, const successor& n) {
        if (n.won) {
            found = true;
            goal_parent = from;
            goal_code = code;
            goal_g = g + 1;
            result.x1 = n.p1.x;
            result.y1 = n.p1.y;
            result.x2 = n.p2.x;
            result.y2 = n.p2.y;
            return true;
        }
        const int h = estimate(n.p1, n.p2);
        if (h == UNREACHABLE)
            return false;
        const state s = state_of(n.p1, n.p2);
        node_table::node& node = nodes.at(s);
        if (g + 1 < node.g) {
            node.g = static_cast<std::uint16_t>(g + 1);
            node.parent = from;
            node.code = static_cast<std::uint8_t>(code);
            // Among equals, a first frame in which nothing holds myBall back
            // goes first: that is the one the real outline most often gives.
            const int held = code >= ACTIONS && code / ACTIONS != code % ACTIONS ? 1 << 14 : 0;
            open.push(s, g + 1 + h, g + 1,
                      alone[place_index(n.p1.x, n.p1.y)] + alone[place_index(n.p2.x, n.p2.y)] + held);
        }
        return false;
    };

    // The first frame: myBall meets myBall2's outline where it stood before,
    // not at its start point, and standing still is a move like any other.
    // Without a known outline, every way of holding myBall back is tried,
    // after all the frames that do not hold it.
    {
        const place p1 = {start.x, start.y}, p2 = {start.x2, start.y2};
        ++result.expanded;
        if (stale_outline != nullptr) {
            for (int a = 0; a < ACTIONS && !found; ++a)
                file(START, 0, a, play_frame(balls[member], a, level, p1, p2, *stale_outline));
        } else {
            for (std::size_t k = 0; k < 4 && !found; ++k)
                for (int a = 0; a < ACTIONS && !found; ++a) {
                    const std::vector<int> parts = partial_velocities(a);
                    if (k < parts.size())
                        file(START, 0, parts[k] * ACTIONS + a,
                             held_first_frame(balls[member], a, parts[k], level, p1, p2));
                }
        }
    }

    // From then on standing still (action 0) leads back to the same
    // position, so only the eight steps are tried. The positions of the
    // lowest f, deepest first, are expanded in batches: a consistent estimate
    // makes their order within one f free, and the first win found is a
    // fewest-frames one.
    constexpr std::size_t BATCH = 128;
    constexpr std::size_t ALONE = 8;  // fewer moves are not worth waking the team for
    std::vector<state> batch;
    std::vector<std::size_t> near;  // the positions of the batch whose balls may meet
    std::vector<successor> next(BATCH * ACTIONS);
    auto expand = [&](int worker, std::size_t k) {
        const std::size_t i = near[k];
        const state s = batch[i];
        const place p1 = place_of(static_cast<int>(s / PLACES));
        const place p2 = place_of(static_cast<int>(s % PLACES));
        frame_balls& mine = balls[worker];
        mine.shape.replace(p2.x, p2.y);
        mine.shape.shift_c_boxes();
        const std::vector<SDL_Rect>& outline2 = mine.shape.call_c_boxes();
        for (int a = 1; a < ACTIONS; ++a)
            next[i * ACTIONS + a] = play_frame(mine, a, level, p1, p2, outline2);
    };
    const team::job job = expand;
    while (!found) {
        batch.clear();
        open.take(BATCH, batch, [&](state s) {
            node_table::node& n = nodes.at(s);
            if (n.expanded)
                return false;
            n.expanded = 1;
            return true;
        });
        if (batch.empty())
            break;
        // Balls too far apart to meet in the frame each move as they would
        // alone: the lone ball's real moves give both. The others are moved
        // here, by the team when there are enough of them.
        near.clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const int p1 = static_cast<int>(batch[i] / PLACES), p2 = static_cast<int>(batch[i] % PLACES);
            if (!apart(place_of(p1), place_of(p2))) {
                near.push_back(i);
                continue;
            }
            for (int a = 1; a < ACTIONS; ++a) {
                const int q1 = lone.next[static_cast<std::size_t>(p1) * ACTIONS + a];
                const int q2 = lone.next[static_cast<std::size_t>(p2) * ACTIONS + a];
                next[i * ACTIONS + a] = {place_of(q1), place_of(q2), alone[q1] == 0 && alone[q2] == 0};
            }
        }
        if (near.size() < ALONE)
            for (std::size_t k = 0; k < near.size(); ++k)
                expand(member, k);
        else
            crew.batch(member, near.size(), job);
        result.expanded += batch.size();
        for (std::size_t i = 0; i < batch.size() && !found; ++i) {
            const int g = nodes.at(batch[i]).g;
            for (int a = 1; a < ACTIONS && !found; ++a)
                file(batch[i], g, a, next[i * ACTIONS + a]);
        }
    }
    if (!found)
        return result;

    // The frames back from the win to the start.
    std::vector<int> codes = {goal_code};
    for (state s = goal_parent; s != START; s = nodes.at(s).parent)
        codes.push_back(nodes.at(s).code);
    std::reverse(codes.begin(), codes.end());
    result.won = true;
    result.frames = goal_g;
    for (const int code : codes)
        result.velocities.push_back(VELOCITIES[code % ACTIONS]);
    result.first_held = VELOCITIES[codes.front() / ACTIONS];
    return result;
}

}  // namespace

level_solution search_level(int level, const std::vector<SDL_Rect>* stale_outline, team& crew, int member)
{
    const auto began = std::chrono::steady_clock::now();
    level_solution result = search(level, stale_outline, crew, member);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

level_solution solve_level(int level, const std::vector<SDL_Rect>& stale_outline, int threads)
{
    team crew(thread_count(threads));
    return search_level(level, &stale_outline, crew, 0);
}

level_solution solve_level_any_outline(int level, int threads)
{
    team crew(thread_count(threads));
    return search_level(level, nullptr, crew, 0);
}
