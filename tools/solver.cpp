// The level solver: an A* search over both balls' positions that steps real BALLs, and the input scripts that play its solutions.
#include "solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <istream>
#include <limits>
#include <mutex>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sched.h>

#include "ball.h"
#include "collision.h"
#include "globals.h"
#include "play.h"

namespace {

// Every start point and every step is a multiple of VELOCITY, so a ball only
// ever stands on this grid.
constexpr int STEP = VELOCITY;
constexpr int COLUMNS = (WIDTH - BALL_WIDTH) / STEP + 1;  // x = 0, 5, ... 620
constexpr int ROWS = (HEIGHT - BALL_HEIGHT) / STEP + 1;   // y = 0, 5, ... 460
constexpr int PLACES = COLUMNS * ROWS;                    // places of one ball
constexpr std::uint16_t UNREACHABLE = std::numeric_limits<std::uint16_t>::max();

constexpr int ACTIONS = 9;
constexpr std::array<frame_velocity, ACTIONS> VELOCITIES = {{
    {0, 0}, {STEP, 0}, {-STEP, 0}, {0, STEP}, {0, -STEP},
    {STEP, STEP}, {STEP, -STEP}, {-STEP, STEP}, {-STEP, -STEP},
}};

int index_of(const frame_velocity& v)
{
    int a = 0;
    while (a + 1 < ACTIONS && (VELOCITIES[a].xVel != v.xVel || VELOCITIES[a].yVel != v.yVel))
        ++a;
    return a;
}

SDL_Event key_event(Uint8 type, SDLKey sym)
{
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}

// A real BALL given velocity v by arrow events through its own handle_input;
// the search then only moves it with replace and move.
BALL steered_ball(const frame_velocity& v)
{
    BALL b(0, 0);
    for (int vx = 0; vx != v.xVel; vx += vx < v.xVel ? STEP : -STEP)
        b.handle_input(key_event(v.xVel > 0 ? SDL_KEYDOWN : SDL_KEYUP, SDLK_RIGHT));
    for (int vy = 0; vy != v.yVel; vy += vy < v.yVel ? STEP : -STEP)
        b.handle_input(key_event(v.yVel > 0 ? SDL_KEYDOWN : SDL_KEYUP, SDLK_DOWN));
    return b;
}

// A ball's top-left corner, read back from its outline: box 0 lies at
// (x + 7, y) whenever a move has just run.
struct place {
    int x, y;
};

place where(BALL& b)
{
    const SDL_Rect& top = b.call_c_boxes()[0];
    return {top.x - 7, top.y};
}

bool on_grid(int x, int y)
{
    return x >= 0 && y >= 0 && x <= WIDTH - BALL_WIDTH && y <= HEIGHT - BALL_HEIGHT &&
           x % STEP == 0 && y % STEP == 0;
}

int place_index(int x, int y) { return (x / STEP) * ROWS + y / STEP; }
place place_of(int index) { return {index / ROWS * STEP, index % ROWS * STEP}; }

using state = std::uint32_t;  // both balls' places: myBall's * PLACES + myBall2's
state state_of(place a, place b)
{
    return static_cast<state>(place_index(a.x, a.y)) * PLACES + place_index(b.x, b.y);
}

// One ball alone among the level's walls, with no other ball: where each
// velocity takes it from each place (by the real move), which places each
// velocity leads into each place from, and the fewest frames in which it
// brings its outline onto the finish. The other ball can only hold a ball
// back, which a zero step on that axis does as well, so these frames never
// overestimate what the pair needs.
struct lone_ball {
    std::vector<int> next;   // [p * ACTIONS + a]: where velocity a takes a ball at p
    std::vector<int> first;  // [q * ACTIONS + a] to [q * ACTIONS + a + 1]: the range of
    std::vector<int> from;   // places in `from` that velocity a takes to q
    std::vector<std::uint16_t> frames;
};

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
            ++lone.first[static_cast<std::size_t>(q) * ACTIONS + a + 1];
        }
    }
    for (std::size_t e = 0; e < edges; ++e)
        lone.first[e + 1] += lone.first[e];
    lone.from.resize(edges);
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

// The velocities a ball held back on some axes can end up with, velocity a
// itself first: each axis of its step taken or not.
std::vector<int> partial_velocities(int a)
{
    std::vector<int> parts;
    for (int keep_x = 1; keep_x >= 0; --keep_x)
        for (int keep_y = 1; keep_y >= 0; --keep_y) {
            const frame_velocity v = {keep_x ? VELOCITIES[a].xVel : 0,
                                      keep_y ? VELOCITIES[a].yVel : 0};
            int b = 0;
            while (VELOCITIES[b].xVel != v.xVel || VELOCITIES[b].yVel != v.yVel)
                ++b;
            if (std::find(parts.begin(), parts.end(), b) == parts.end())
                parts.push_back(b);
        }
    return parts;
}

// One ball kept exactly, the other only by its coordinate along one axis:
// the fewest frames that bring the first onto the finish and the second
// into the finish's range along the axis. The first moves as it would alone,
// or, when the two are near enough to touch, with any axis of its step held
// back. The second takes the shared step along the axis or is held: at the
// screen edge, by a wall somewhere across, or by the first when near. Every
// frame of play is one move here, with either ball as the first, so this
// never overestimates.
class half_bound {
public:
    half_bound(int level, bool vertical, const lone_ball& lone)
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
        const int near = 20 / STEP;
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
                    const bool close = std::abs(along_[pe] - qo) <= near;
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
                        if (std::abs(along_[pe] - qo) <= near)
                            reach(pe, qo);
                        if (stepped && std::abs(along_[pe] - (qo - v)) <= near)
                            reach(pe, qo - v);
                    }
                }
            }
        }
    }

    // The bound with `exact` kept whole and `other` by its coordinate.
    int frames(place exact, place other) const
    {
        const int o = (vertical_ ? other.y : other.x) / STEP;
        return frames_[static_cast<std::size_t>(place_index(exact.x, exact.y)) * n_ + o];
    }

private:
    bool vertical_;
    int n_;
    std::vector<int> along_;  // each place's coordinate along the axis, in steps
    std::vector<std::uint16_t> frames_;
};

// One axis of both balls together, with the other axis kept only as the
// frames it still needs: the fewest frames that bring the pair of coordinates
// (a, b) into the finish's range while `rest` (the larger of the two balls'
// distances to the finish's range across, in steps) runs down to 0.
// Along the axis a ball either takes the shared step or is held: at the
// screen edge, by the other ball when their corners are at most 20 pixels
// apart (outlines stay within their squares and a step is 5 pixels), or by a
// wall, which can hold it only at a place across from which it still needs
// frames to reach the finish. Across, each frame brings rest down by at most
// one. Every frame of play is one move here, so this never overestimates.
class axis_bound {
public:
    axis_bound(int level, bool vertical, const std::vector<std::uint16_t>& alone)
        : vertical_(vertical), n_(vertical ? ROWS : COLUMNS), m_(vertical ? COLUMNS : ROWS),
          rest_(m_, UNREACHABLE)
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

    // The bound for myBall at p1 and myBall2 at p2.
    int frames(place p1, place p2) const
    {
        const int a = (vertical_ ? p1.y : p1.x) / STEP, b = (vertical_ ? p2.y : p2.x) / STEP;
        const int r = std::max(rest_[(vertical_ ? p1.x : p1.y) / STEP],
                               rest_[(vertical_ ? p2.x : p2.y) / STEP]);
        return frames_[state_index(a, b, r)];
    }

private:
    place place_at(int along, int across) const
    {
        return vertical_ ? place{across * STEP, along * STEP} : place{along * STEP, across * STEP};
    }
    int index(int along, int across) const
    {
        const place at = place_at(along, across);
        return place_index(at.x, at.y);
    }
    int state_index(int a, int b, int r) const { return (a * n_ + b) * m_ + r; }
    // The step from c in direction d would leave the screen.
    bool forced(int c, int d) const { return d == 0 ? c == 0 : c == n_ - 1; }
    // The least rest a ball at c keeps when held stepping in direction d, with
    // the other ball at o; UNREACHABLE when nothing can hold it.
    int stay(int c, int o, int d) const
    {
        const int near = 20 / STEP;
        if (forced(c, d) || std::abs(c - o) <= near)
            return 0;
        return held_[c][d];
    }

    bool vertical_;
    int n_, m_;
    std::vector<int> rest_;
    std::vector<std::array<int, 2>> held_;
    std::vector<std::uint16_t> frames_;
};

// The searched positions: open addressing, 12 bytes a slot, grown by doubling.
class node_table {
public:
    static constexpr state NONE = std::numeric_limits<state>::max();
    struct node {
        state key = NONE;
        state parent = NONE;
        std::uint16_t g = 0;
        std::uint8_t code = 0;  // how it was reached: see `file`
        std::uint8_t expanded = 0;
    };

    node_table() : slots_(1u << 16) {}

    // The node for key, created with g = UNREACHABLE if new. The reference
    // lasts until the next call.
    node& at(state key)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        node& n = slot_for(key);
        if (n.key == NONE) {
            n.key = key;
            n.g = UNREACHABLE;
            ++used_;
        }
        return n;
    }

private:
    node& slot_for(state key)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots_[i].key != NONE && slots_[i].key != key)
            i = (i + 1) & mask;
        return slots_[i];
    }

    void grow()
    {
        std::vector<node> old(slots_.size() * 2);
        old.swap(slots_);
        for (const node& n : old)
            if (n.key != NONE)
                slot_for(n.key) = n;
    }

    std::vector<node> slots_;
    std::size_t used_ = 0;
};

// The positions waiting to be expanded: lowest f = g + estimate first, then
// the deepest g, then the smaller sum of the two balls' own distances, then
// the newest.
class open_list {
public:
    void push(state s, int f, int g, int tie)
    {
        heap_.push_back({static_cast<std::uint16_t>(f), static_cast<std::uint16_t>(g),
                         static_cast<std::uint16_t>(std::min(tie, 65535)), ++pushed_, s});
        std::push_heap(heap_.begin(), heap_.end(), later);
    }

    // Moves up to n positions that `keep` accepts into out, all of the same
    // f and g.
    template <class Keep>
    void take(std::size_t n, std::vector<state>& out, Keep keep)
    {
        int f = -1, g = -1;
        while (!heap_.empty() && out.size() < n) {
            const entry& top = heap_.front();
            if (f >= 0 && (top.f != f || top.g != g))
                return;
            const entry e = top;
            std::pop_heap(heap_.begin(), heap_.end(), later);
            heap_.pop_back();
            if (keep(e.s)) {
                out.push_back(e.s);
                f = e.f;
                g = e.g;
            }
        }
    }

private:
    struct entry {
        std::uint16_t f, g, tie;
        std::uint32_t order;
        state s;
    };
    // True when a comes out after b.
    static bool later(const entry& a, const entry& b)
    {
        if (a.f != b.f)
            return a.f > b.f;
        if (a.g != b.g)
            return a.g < b.g;
        if (a.tie != b.tie)
            return a.tie > b.tie;
        return a.order < b.order;
    }
    std::vector<entry> heap_;
    std::uint32_t pushed_ = 0;
};

// Runs the successors of a batch of positions on several threads: each
// worker has its own balls, so the moves need no locking.
class worker_pool {
public:
    explicit worker_pool(int threads)
    {
        for (int i = 1; i < threads; ++i)
            threads_.emplace_back([this, i] { serve(i); });
    }
    ~worker_pool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            ++generation_;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    int size() const { return static_cast<int>(threads_.size()) + 1; }

    // Calls job(worker, item) for every item below items; the calling
    // thread is worker 0.
    void run(std::size_t items, const std::function<void(int, std::size_t)>& job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            items_ = items;
            next_ = 0;
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        work(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void work(int worker)
    {
        constexpr std::size_t CHUNK = 1;
        for (;;) {
            const std::size_t first = next_.fetch_add(CHUNK);
            if (first >= items_)
                return;
            const std::size_t last = std::min(items_, first + CHUNK);
            for (std::size_t i = first; i < last; ++i)
                (*job_)(worker, i);
        }
    }

    void serve(int worker)
    {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                if (stop_)
                    return;
            }
            work(worker);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0)
                done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    const std::function<void(int, std::size_t)>* job_ = nullptr;
    std::size_t items_ = 0;
    std::atomic<std::size_t> next_{0};
    int busy_ = 0;
};

// One worker's balls: for each velocity a myBall and a myBall2 that already
// carry it, and one more ball that only lends its outline.
struct frame_balls {
    std::array<BALL, ACTIONS> first, second;
    BALL shape;
    frame_balls()
        : first{steered_ball(VELOCITIES[0]), steered_ball(VELOCITIES[1]),
                steered_ball(VELOCITIES[2]), steered_ball(VELOCITIES[3]),
                steered_ball(VELOCITIES[4]), steered_ball(VELOCITIES[5]),
                steered_ball(VELOCITIES[6]), steered_ball(VELOCITIES[7]),
                steered_ball(VELOCITIES[8])},
          second(first), shape(0, 0)
    {
    }
};

// Where one frame with velocity `a` leads from a position.
struct successor {
    place p1, p2;
    bool won;
};

// One frame of play from myBall at p1 and myBall2 at p2 with velocity a:
// myBall moves against the outline outline2, then myBall2 against myBall's
// outline as just moved; then the finish test on both outlines.
successor play_frame(frame_balls& balls, int a, int level, place p1, place p2,
                     const std::vector<SDL_Rect>& outline2)
{
    BALL& one = balls.first[a];
    BALL& two = balls.second[a];
    one.replace(p1.x, p1.y);
    one.move(levels[level], outline2);
    two.replace(p2.x, p2.y);
    two.move(levels[level], one.call_c_boxes());
    const bool won = check_collision(one.call_c_boxes(), finish[level]) &&
                     check_collision(two.call_c_boxes(), finish[level]);
    return {where(one), where(two), won};
}

// A first frame with velocity a in which an outline somewhere holds myBall
// back so that it steps with velocity `held` instead: what any outline left
// over from the level before can do to it.
successor held_first_frame(frame_balls& balls, int a, int held, int level, place p1, place p2)
{
    const std::vector<SDL_Rect> nothing;
    BALL& one = balls.first[held];
    BALL& two = balls.second[a];
    one.replace(p1.x, p1.y);
    one.move(levels[level], nothing);
    two.replace(p2.x, p2.y);
    two.move(levels[level], one.call_c_boxes());
    const bool won = check_collision(one.call_c_boxes(), finish[level]) &&
                     check_collision(two.call_c_boxes(), finish[level]);
    return {where(one), where(two), won};
}

// With stale_outline null, the first frame lets any outline hold myBall back.
level_solution search_level(int level, const std::vector<SDL_Rect>* stale_outline, int threads)
{
    level_solution result;
    result.level = level;
    const position& start = start_pos[level];
    if (!on_grid(start.x, start.y) || !on_grid(start.x2, start.y2))
        return result;

    worker_pool pool(thread_count(threads));
    std::vector<frame_balls> balls(pool.size());
    const lone_ball lone = lone_ball_of(level, balls[0].first);
    const std::vector<std::uint16_t>& alone = lone.frames;
    const axis_bound across(level, false, alone);
    const half_bound half_across(level, false, lone);
    const half_bound half_down(level, true, lone);
    auto estimate = [&](place a, place b) -> int {
        return std::max({static_cast<int>(alone[place_index(a.x, a.y)]),
                         static_cast<int>(alone[place_index(b.x, b.y)]), across.frames(a, b),
                         half_across.frames(a, b), half_across.frames(b, a),
                         half_down.frames(a, b), half_down.frames(b, a)});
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
                file(START, 0, a, play_frame(balls[0], a, level, p1, p2, *stale_outline));
        } else {
            for (std::size_t k = 0; k < 4 && !found; ++k)
                for (int a = 0; a < ACTIONS && !found; ++a) {
                    const std::vector<int> parts = partial_velocities(a);
                    if (k < parts.size())
                        file(START, 0, parts[k] * ACTIONS + a,
                             held_first_frame(balls[0], a, parts[k], level, p1, p2));
                }
        }
    }

    // From then on standing still (action 0) leads back to the same
    // position, so only the eight steps are tried. The positions of the
    // lowest f, deepest first, are expanded in batches: a consistent estimate
    // makes their order within one f free, and the first win found is a
    // fewest-frames one.
    constexpr std::size_t BATCH = 128;
    constexpr std::size_t ALONE = 8;  // smaller batches are not worth waking the workers for
    std::vector<state> batch;
    std::vector<successor> next(BATCH * ACTIONS);
    auto expand = [&](int worker, std::size_t i) {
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
    const std::function<void(int, std::size_t)> job = expand;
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
        if (batch.size() < ALONE)
            for (std::size_t i = 0; i < batch.size(); ++i)
                expand(0, i);
        else
            pool.run(batch.size(), job);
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

// Whether myBall2's outline, wherever it stood when the level before was won
// (overlapping that level's finish), can change myBall's first move in this
// level.
bool outline_can_matter(int level)
{
    const position& start = start_pos[level];
    const std::vector<SDL_Rect> nothing;
    frame_balls balls;
    BALL probe(0, 0);
    for (int p = 0; p < PLACES; ++p) {
        const place at = place_of(p);
        probe.replace(at.x, at.y);
        probe.shift_c_boxes();
        if (!check_collision(probe.call_c_boxes(), finish[level - 1]))
            continue;
        const std::vector<SDL_Rect> outline = probe.call_c_boxes();
        for (int a = 0; a < ACTIONS; ++a) {
            BALL& one = balls.first[a];
            one.replace(start.x, start.y);
            one.move(levels[level], outline);
            const place held = where(one);
            one.replace(start.x, start.y);
            one.move(levels[level], nothing);
            const place free = where(one);
            if (held.x != free.x || held.y != free.y)
                return true;
        }
    }
    return false;
}

}  // namespace

std::vector<SDL_Rect> outline_at(int x, int y)
{
    BALL b(x, y);
    return b.call_c_boxes();
}

namespace {

level_solution timed(int level, const std::vector<SDL_Rect>* stale_outline, int threads)
{
    const auto began = std::chrono::steady_clock::now();
    level_solution result = search_level(level, stale_outline, threads);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

}  // namespace

level_solution solve_level(int level, const std::vector<SDL_Rect>& stale_outline, int threads)
{
    return timed(level, &stale_outline, threads);
}

level_solution solve_level_any_outline(int level, int threads)
{
    return timed(level, nullptr, threads);
}

int thread_count(int threads)
{
    if (threads > 0)
        return threads;
    // The processors this process may run on, not those the machine has: under
    // a CPU mask (taskset, a container's cpuset) more threads only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    return std::clamp(CPU_COUNT(&allowed), 1, 16);
}

int level_score(int frames) { return LEVEL_SCORE - (frames - 1); }

game_solution solve_game(int threads)
{
    init_startes(start_pos);
    init_levels(levels);
    init_finishes(finish);

    // An outline left over from the level before can only hold myBall back
    // in the first frame. Where no place myBall2 can win the level before
    // from makes a difference there, a search without it is exact whatever
    // happened before; elsewhere each level is first solved with every way
    // of holding myBall back allowed in the first frame, which gives a bound
    // that no way of winning the earlier levels can beat. Level 0 meets
    // myBall2's outline where the play set-up built it. All levels at once.
    const int workers = thread_count(threads);
    play_state fresh;
    const std::vector<SDL_Rect> built = fresh.myBall2.call_c_boxes();
    std::vector<level_solution> first_pass(LEVEL_COUNT);
    std::vector<bool> exact(LEVEL_COUNT);
    for (int level = 0; level < LEVEL_COUNT; ++level)
        exact[level] = level == 0 || !outline_can_matter(level);
    {
        std::vector<std::thread> searches;
        // Each search gets half the machine: the short ones are soon done
        // and leave it to the long ones, and more threads than processors
        // only slow the moves down. On two processors that would be one
        // thread each, and the longest search would end alone on one of them.
        const int each = std::min(workers, std::max(2, workers / 2));
        for (int level = 0; level < LEVEL_COUNT; ++level)
            searches.emplace_back([&, level, each] {
                const std::vector<SDL_Rect> nothing;
                first_pass[level] = !exact[level] ? solve_level_any_outline(level, each)
                                    : level == 0  ? solve_level(level, built, each)
                                                  : solve_level(level, nothing, each);
            });
        for (std::thread& t : searches)
            t.join();
    }

    // Then in play order: a bound's solution stands when its first frame
    // comes out the same against the outline myBall2 really leaves there;
    // otherwise the level is searched again with that outline.
    game_solution game;
    game.all_won = true;
    game.proven_best = true;
    std::vector<SDL_Rect> stale = built;
    frame_balls balls;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        level_solution s = std::move(first_pass[level]);
        if (s.won && !exact[level]) {
            const position& start = start_pos[level];
            const place p1 = {start.x, start.y}, p2 = {start.x2, start.y2};
            const int a = index_of(s.velocities.front()), held = index_of(s.first_held);
            const successor assumed = held_first_frame(balls, a, held, level, p1, p2);
            const successor played = play_frame(balls, a, level, p1, p2, stale);
            if (played.p1.x != assumed.p1.x || played.p1.y != assumed.p1.y ||
                played.p2.x != assumed.p2.x || played.p2.y != assumed.p2.y) {
                const int fewest = s.frames;
                s = solve_level(level, stale, workers);
                s.searched_again = true;
                if (!s.won || s.frames > fewest)
                    game.proven_best = false;
            }
        }
        s.outline_may_matter = !exact[level];
        game.all_won = game.all_won && s.won;
        if (s.won) {
            game.total_frames += s.frames;
            game.best_score += level_score(s.frames);
            stale = outline_at(s.x2, s.y2);
        }
        game.levels.push_back(std::move(s));
        if (!game.all_won)
            break;
    }
    game.proven_best = game.proven_best && game.all_won;
    return game;
}

namespace {

struct arrow {
    SDLKey key;
    const char* name;
};
constexpr arrow ARROWS[] = {
    {SDLK_UP, "UP"}, {SDLK_DOWN, "DOWN"}, {SDLK_LEFT, "LEFT"}, {SDLK_RIGHT, "RIGHT"}};

const char* name_of(SDLKey key)
{
    for (const arrow& a : ARROWS)
        if (a.key == key)
            return a.name;
    return "?";
}

// Holds the one key of an axis that gives velocity v (none for 0): the key
// for the other direction is released first.
void steer_axis(long frame, int v, SDLKey minus, SDLKey plus, bool& minus_held, bool& plus_held,
                std::vector<script_event>& out)
{
    const bool want_minus = v < 0, want_plus = v > 0;
    if (minus_held && !want_minus) {
        out.push_back({frame, false, minus});
        minus_held = false;
    }
    if (plus_held && !want_plus) {
        out.push_back({frame, false, plus});
        plus_held = false;
    }
    if (want_minus && !minus_held) {
        out.push_back({frame, true, minus});
        minus_held = true;
    }
    if (want_plus && !plus_held) {
        out.push_back({frame, true, plus});
        plus_held = true;
    }
}

}  // namespace

std::vector<script_event> script_for(const game_solution& game)
{
    std::vector<script_event> events;
    bool up = false, down = false, left = false, right = false;
    long frame = 0;
    for (const level_solution& level : game.levels)
        for (const frame_velocity& v : level.velocities) {
            steer_axis(frame, v.xVel, SDLK_LEFT, SDLK_RIGHT, left, right, events);
            steer_axis(frame, v.yVel, SDLK_UP, SDLK_DOWN, up, down, events);
            ++frame;
        }
    return events;
}

SDL_Event to_sdl_event(const script_event& event)
{
    return key_event(event.down ? SDL_KEYDOWN : SDL_KEYUP, event.key);
}

void write_script(std::ostream& out, const std::vector<script_event>& events,
                  const game_solution& game)
{
    out << "# ORBIDUO winning input: <play-frame> <down|up> <key>, frames counted from 0 across "
           "all levels\n";
    out << "# frames per level:";
    for (const level_solution& level : game.levels)
        out << ' ' << level.frames;
    out << "\n# total frames: " << game.total_frames << ", expected score: " << game.best_score
        << '\n';
    for (const script_event& e : events)
        out << e.frame << ' ' << (e.down ? "down" : "up") << ' ' << name_of(e.key) << '\n';
}

bool read_script(std::istream& in, std::vector<script_event>& events, std::string& error)
{
    events.clear();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        script_event e;
        std::string dir, key, rest;
        if (!(fields >> e.frame >> dir >> key) || (fields >> rest) || e.frame < 0 ||
            (dir != "down" && dir != "up")) {
            error = "line " + std::to_string(number) + ": expected <frame> <down|up> <key>";
            return false;
        }
        e.down = dir == "down";
        bool known = false;
        for (const arrow& a : ARROWS)
            if (key == a.name) {
                e.key = a.key;
                known = true;
            }
        if (!known) {
            error = "line " + std::to_string(number) + ": unknown key " + key;
            return false;
        }
        if (!events.empty() && e.frame < events.back().frame) {
            error = "line " + std::to_string(number) + ": frame goes back";
            return false;
        }
        events.push_back(e);
    }
    return true;
}

std::vector<script_event> load_script(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<script_event> events;
    std::string error;
    if (!read_script(in, events, error))
        throw std::runtime_error(path + ": " + error);
    return events;
}

void write_table(std::ostream& out, const game_solution& game)
{
    out << "level  frames  level score\n";
    for (const level_solution& level : game.levels) {
        out << std::setw(5) << level.level;
        if (level.won)
            out << std::setw(8) << level.frames << std::setw(13) << level_score(level.frames) << '\n';
        else
            out << "    none  cannot be won\n";
    }
    out << "  sum" << std::setw(8) << game.total_frames << '\n';
    out << "best total score: " << game.best_score << '\n';
}
