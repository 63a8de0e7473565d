// The axis bound: both balls along one axis, with the other axis kept only as the frames it still needs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "grid.h"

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
    axis_bound(int level, bool vertical, const std::vector<std::uint16_t>& alone);

    // The bound for myBall at p1 and myBall2 at p2.
    int frames(place p1, place p2) const
    {
        const int a = (vertical_ ? p1.y : p1.x) / STEP, b = (vertical_ ? p2.y : p2.x) / STEP;
        const int r = std::max(rest_[(vertical_ ? p1.x : p1.y) / STEP], rest_[(vertical_ ? p2.x : p2.y) / STEP]);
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
        if (forced(c, d) || std::abs(c - o) <= NEAR)
            return 0;
        return held_[c][d];
    }

    bool vertical_;
    int n_, m_;
    std::vector<int> rest_;
    std::vector<std::array<int, 2>> held_;
    std::vector<std::uint16_t> frames_;
};
