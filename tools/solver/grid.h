// The grid the balls stand on, the nine velocities a frame can give them, and both balls' places numbered as one search state.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "shared/globals.h"
#include "solution.h"

// Every start point and every step is a multiple of VELOCITY, so a ball only
// ever stands on this grid.
constexpr int STEP = VELOCITY;
constexpr int COLUMNS = (WIDTH - BALL_WIDTH) / STEP + 1;  // x = 0, 5, ... 620
constexpr int ROWS = (HEIGHT - BALL_HEIGHT) / STEP + 1;   // y = 0, 5, ... 460
constexpr int PLACES = COLUMNS * ROWS;                    // places of one ball
// Two balls whose corners are at most this many steps apart on an axis can
// touch there: outlines stay within their squares.
constexpr int NEAR = 20 / STEP;
constexpr std::uint16_t UNREACHABLE = std::numeric_limits<std::uint16_t>::max();

constexpr int ACTIONS = 9;
constexpr std::array<frame_velocity, ACTIONS> VELOCITIES = {{
    {0, 0},
    {STEP, 0},
    {-STEP, 0},
    {0, STEP},
    {0, -STEP},
    {STEP, STEP},
    {STEP, -STEP},
    {-STEP, STEP},
    {-STEP, -STEP},
}};

// The action of velocity v.
int index_of(const frame_velocity& v);

// The velocities a ball held back on some axes can end up with, velocity a
// itself first: each axis of its step taken or not.
std::vector<int> partial_velocities(int a);

// A ball's top-left corner.
struct place {
    int x, y;
};

bool on_grid(int x, int y);
inline int place_index(int x, int y) { return (x / STEP) * ROWS + y / STEP; }
inline place place_of(int index) { return {index / ROWS * STEP, index % ROWS * STEP}; }

using state = std::uint32_t;  // both balls' places: myBall's * PLACES + myBall2's
inline state state_of(place a, place b)
{
    return static_cast<state>(place_index(a.x, a.y)) * PLACES + place_index(b.x, b.y);
}
