// Which parts of the 640x480 picture changed since the last frame shown, so that a scaled screen redraws only those.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/upscale.h"

// Keeps a copy of the picture last shown and tells the rectangles of the
// picture that differ from it: one for each band of changed rows, as wide as
// the changes within it. Few bands are kept apart; past that, the rest go
// together into one.
class picture_changes {
public:
    picture_changes(int w, int h);

    // The changed parts of a picture of 32-bit pixels (pitch in bytes), now
    // remembered as shown.
    const std::vector<pixel_rect>& since_last(const std::uint32_t* picture, int pitch);

    // Everything counts as changed next time (a new window, a part of it
    // drawn over by someone else).
    void forget();

private:
    int w_, h_;
    bool known_ = false;
    std::vector<std::uint32_t> last_;
    std::vector<pixel_rect> parts_;
};
