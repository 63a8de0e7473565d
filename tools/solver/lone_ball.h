// The first lower bound: one ball alone among a level's walls, where each velocity takes it and the fewest frames to the finish.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "grid.h"
#include "rules/ball.h"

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

// balls[a] carries velocity a; they are moved about.
lone_ball lone_ball_of(int level, std::array<BALL, ACTIONS>& balls);
