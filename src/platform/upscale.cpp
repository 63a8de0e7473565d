// Where the 640x480 picture goes on a larger screen and how its pixels are drawn there: nearest scaling that fills the height (or the width), centred, with black bars.
#include "platform/upscale.h"

#include <cstddef>
#include <cstring>

pixel_rect place_picture(int screen_w, int screen_h, int picture_w, int picture_h)
{
    pixel_rect place{0, 0, screen_w, screen_h};
    // Compared crosswise rather than as quotients, so that no rounding decides.
    const long long wide = static_cast<long long>(screen_w) * picture_h;
    const long long tall = static_cast<long long>(screen_h) * picture_w;
    if (wide > tall) {  // a wider screen: bars left and right
        place.w = static_cast<int>(tall / picture_h);
        place.x = (screen_w - place.w) / 2;
    } else if (wide < tall) {  // a taller screen: bars above and below
        place.h = static_cast<int>(wide / picture_w);
        place.y = (screen_h - place.h) / 2;
    }
    return place;
}

int source_of(int at, int span, int picture_size)
{
    return static_cast<int>((2LL * at + 1) * picture_size / (2LL * span));
}

namespace {

// Where each of `size` picture columns (or rows) begins within a span; one
// more entry, the span, closes the last.
std::vector<int> starts(int span, int size)
{
    std::vector<int> first(static_cast<std::size_t>(size) + 1, span);
    for (int at = span - 1; at >= 0; --at)
        first[static_cast<std::size_t>(source_of(at, span, size))] = at;
    // A column no screen pixel shows (when shrinking) begins where the next one does.
    for (int i = size - 1; i >= 0; --i)
        if (first[static_cast<std::size_t>(i)] > first[static_cast<std::size_t>(i) + 1])
            first[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i) + 1];
    return first;
}

}  // namespace

upscale_plan plan_upscale(pixel_rect place, int picture_w, int picture_h)
{
    return upscale_plan{place, starts(place.w, picture_w), starts(place.h, picture_h)};
}

pixel_rect upscale_nearest(const upscale_plan& plan, const std::uint32_t* picture, int picture_pitch,
                           std::uint32_t* target, int target_pitch, pixel_rect part)
{
    const auto column = [&plan](int x) { return plan.column_starts[static_cast<std::size_t>(x)]; };
    const auto row = [&plan](int y) { return plan.row_starts[static_cast<std::size_t>(y)]; };
    const pixel_rect drawn{plan.place.x + column(part.x), plan.place.y + row(part.y),
                           column(part.x + part.w) - column(part.x), row(part.y + part.h) - row(part.y)};
    const std::size_t row_bytes = static_cast<std::size_t>(drawn.w) * sizeof(std::uint32_t);
    char* const left = reinterpret_cast<char*>(target) +
                       static_cast<std::ptrdiff_t>(drawn.x) * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    for (int y = part.y; y < part.y + part.h; ++y) {
        const int top = plan.place.y + row(y), bottom = plan.place.y + row(y + 1);
        if (top == bottom)
            continue;
        char* const first = left + static_cast<std::ptrdiff_t>(top) * target_pitch;
        const std::uint32_t* in = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const char*>(picture) + static_cast<std::ptrdiff_t>(y) * picture_pitch);
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(first);
        for (int x = part.x; x < part.x + part.w; ++x) {
            const std::uint32_t pixel = in[x];
            for (int n = column(x + 1) - column(x); n > 0; --n)
                *out++ = pixel;
        }
        for (int copy = top + 1; copy < bottom; ++copy)
            std::memcpy(left + static_cast<std::ptrdiff_t>(copy) * target_pitch, first, row_bytes);
    }
    return drawn;
}
