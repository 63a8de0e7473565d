// The half bounds: one ball kept exactly and the other by one coordinate, the fewest frames to the finish searched backwards.
#pragma once

#include <cstdint>
#include <vector>

#include "grid.h"
#include "lone_ball.h"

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
    half_bound(int level, bool vertical, const lone_ball& lone);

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
