// The parts of a picture that changed since the last frame: all of it at first and after being forgotten, nothing when alike, and every changed pixel inside a part.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture_changes.h"

namespace {

constexpr int W = 64, H = 48;

bool inside(const std::vector<pixel_rect>& parts, int x, int y)
{
    for (const pixel_rect& r : parts)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return true;
    return false;
}

TEST(PictureChanges, TellsWhatChangedSinceTheLastFrame)
{
    std::vector<std::uint32_t> picture(W * H, 7);
    picture_changes changes(W, H);
    std::vector<pixel_rect> parts = changes.since_last(picture.data(), W * 4);
    ASSERT_EQ(parts.size(), 1u) << "the first frame is one whole part";
    EXPECT_EQ(parts[0].x, 0);
    EXPECT_EQ(parts[0].y, 0);
    EXPECT_EQ(parts[0].w, W);
    EXPECT_EQ(parts[0].h, H);
    EXPECT_TRUE(changes.since_last(picture.data(), W * 4).empty()) << "a frame alike has no part";

    // Two spots far apart: two bands, each as wide as its change.
    picture[5 * W + 10] = 1;
    picture[6 * W + 12] = 1;
    picture[30 * W + 40] = 2;
    parts = changes.since_last(picture.data(), W * 4);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].x, 10);
    EXPECT_EQ(parts[0].y, 5);
    EXPECT_EQ(parts[0].w, 3);
    EXPECT_EQ(parts[0].h, 2);
    EXPECT_EQ(parts[1].x, 40);
    EXPECT_EQ(parts[1].y, 30);
    EXPECT_EQ(parts[1].w, 1);
    EXPECT_EQ(parts[1].h, 1);

    changes.forget();
    parts = changes.since_last(picture.data(), W * 4);
    ASSERT_EQ(parts.size(), 1u) << "after forget, all of it again";
    EXPECT_EQ(parts[0].w * parts[0].h, W * H);
}

// A change on every other row makes more bands than are kept apart: the
// parts stay few, and every changed pixel is still inside one.
TEST(PictureChanges, ManyBandsStayFewAndCoverEveryChange)
{
    std::vector<std::uint32_t> picture(W * H, 7);
    picture_changes changes(W, H);
    changes.since_last(picture.data(), W * 4);
    for (int y = 0; y < H; y += 2)
        picture[static_cast<std::size_t>(y * W + (y * 7) % W)] = 9;
    const std::vector<pixel_rect> parts = changes.since_last(picture.data(), W * 4);
    EXPECT_LE(parts.size(), 8u);
    for (int y = 0; y < H; y += 2)
        EXPECT_TRUE(inside(parts, (y * 7) % W, y)) << "row " << y;
    EXPECT_TRUE(changes.since_last(picture.data(), W * 4).empty());
}

}  // namespace
