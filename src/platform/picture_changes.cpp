// Which parts of the 640x480 picture changed since the last frame shown, so that a scaled screen redraws only those.
#include "platform/picture_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Beyond this many bands a frame is not worth splitting further.
constexpr std::size_t MOST_BANDS = 8;

}  // namespace

picture_changes::picture_changes(int w, int h) : w_(w), h_(h) {}

void picture_changes::forget() { known_ = false; }

const std::vector<pixel_rect>& picture_changes::since_last(const std::uint32_t* picture, int pitch)
{
    parts_.clear();
    // The copy is made at the first frame, so that a game that never scales
    // never holds one.
    last_.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
    const std::size_t row_bytes = static_cast<std::size_t>(w_) * sizeof(std::uint32_t);
    for (int y = 0; y < h_; ++y) {
        const std::uint32_t* now = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(picture) +
                                                                          static_cast<std::ptrdiff_t>(y) * pitch);
        std::uint32_t* then = last_.data() + static_cast<std::ptrdiff_t>(y) * w_;
        if (known_ && std::memcmp(now, then, row_bytes) == 0)
            continue;
        int left = 0, right = w_;
        if (known_) {
            while (now[left] == then[left])
                ++left;
            while (now[right - 1] == then[right - 1])
                --right;
        }
        std::memcpy(then, now, row_bytes);
        pixel_rect* band = parts_.empty() ? nullptr : &parts_.back();
        if (band != nullptr && (band->y + band->h == y || parts_.size() == MOST_BANDS)) {
            // The row joins the band above it (or the last band, once there are enough).
            const int band_right = std::max(band->x + band->w, right);
            band->x = std::min(band->x, left);
            band->w = band_right - band->x;
            band->h = y + 1 - band->y;
        } else {
            parts_.push_back(pixel_rect{left, y, right - left, 1});
        }
    }
    known_ = true;
    return parts_;
}
