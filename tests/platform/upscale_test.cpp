// The game's own nearest scaling: where the picture goes on common screens, which picture pixel each screen pixel shows, and that a part drawn alone matches the whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/upscale.h"

namespace {

TEST(PlacePicture, FillsTheHeightOrTheWidthCentred)
{
    struct place_case {
        int screen_w, screen_h;
        pixel_rect want;
    };
    for (const place_case& c : {
             place_case{640, 480, {0, 0, 640, 480}}, place_case{1024, 768, {0, 0, 1024, 768}},
             place_case{1280, 800, {107, 0, 1066, 800}}, place_case{1366, 768, {171, 0, 1024, 768}},
             place_case{1600, 900, {200, 0, 1200, 900}}, place_case{1920, 1080, {240, 0, 1440, 1080}},
             place_case{2560, 1440, {320, 0, 1920, 1440}}, place_case{3840, 2160, {480, 0, 2880, 2160}},
             place_case{1280, 1024, {0, 32, 1280, 960}},  // taller than 4:3: bars above and below
             place_case{320, 200, {27, 0, 266, 200}},     // smaller than the picture
         }) {
        const pixel_rect got = place_picture(c.screen_w, c.screen_h, 640, 480);
        EXPECT_EQ(got.x, c.want.x) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.y, c.want.y) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.w, c.want.w) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.h, c.want.h) << c.screen_w << "x" << c.screen_h;
    }
}

// How many screen pixels each of the first picture pixels covers: whole
// multiples repeat evenly, 4.5 times alternates 4 and 5, 2.25 times gives
// every fourth pixel 3 (a tie under a screen pixel's centre goes to the later
// picture pixel).
TEST(SourceOf, GivesEachPicturePixelItsShare)
{
    struct share_case {
        int span, picture;
        std::vector<int> want;
    };
    for (const share_case& c :
         {share_case{1280, 640, {2, 2, 2, 2}}, share_case{2880, 640, {4, 5, 4, 5}},
          share_case{1080, 480, {2, 2, 3, 2, 2, 2, 3, 2}}, share_case{640, 640, {1, 1, 1, 1}}}) {
        std::vector<int> got(c.want.size(), 0);
        for (int at = 0; at < c.span; ++at) {
            const int from = source_of(at, c.span, c.picture);
            ASSERT_GE(from, 0);
            ASSERT_LT(from, c.picture);
            if (from < static_cast<int>(got.size()))
                ++got[static_cast<std::size_t>(from)];
        }
        EXPECT_EQ(got, c.want) << c.picture << " to " << c.span;
        EXPECT_EQ(source_of(c.span - 1, c.span, c.picture), c.picture - 1) << "the last pixel shows the last";
    }
}

// A small picture whose every pixel differs from the others.
std::vector<std::uint32_t> numbered(int w, int h, std::uint32_t salt)
{
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint32_t>(i) * 2654435761u ^ salt;
    return p;
}

constexpr std::uint32_t UNTOUCHED = 0xdeadbeef;

struct screen_pixels {
    int w, h;
    std::vector<std::uint32_t> pixels;
    screen_pixels(int w_, int h_) : w(w_), h(h_), pixels(static_cast<std::size_t>(w_ * h_), UNTOUCHED) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

// Every screen pixel inside the place shows the picture pixel under its
// centre, and none outside is touched, on screens wider, taller and smaller
// than the picture.
TEST(UpscaleNearest, DrawsEachScreenPixelFromThePicturePixelUnderIt)
{
    const int pw = 16, ph = 12;
    const std::vector<std::uint32_t> picture = numbered(pw, ph, 0);
    for (const auto& size : {std::pair<int, int>{72, 54}, std::pair<int, int>{48, 40},
                             std::pair<int, int>{100, 47}, std::pair<int, int>{10, 9}}) {
        screen_pixels screen(size.first, size.second);
        const pixel_rect place = place_picture(screen.w, screen.h, pw, ph);
        const upscale_plan plan = plan_upscale(place, pw, ph);
        const pixel_rect drawn = upscale_nearest(plan, picture.data(), pw * 4, screen.pixels.data(), screen.w * 4,
                                                 pixel_rect{0, 0, pw, ph});
        EXPECT_EQ(drawn.x, place.x);
        EXPECT_EQ(drawn.y, place.y);
        EXPECT_EQ(drawn.w, place.w);
        EXPECT_EQ(drawn.h, place.h);
        int wrong = 0;
        for (int y = 0; y < screen.h; ++y)
            for (int x = 0; x < screen.w; ++x) {
                const bool inside = x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
                const std::uint32_t want =
                    inside ? picture[static_cast<std::size_t>(source_of(y - place.y, place.h, ph) * pw +
                                                              source_of(x - place.x, place.w, pw))]
                           : UNTOUCHED;
                wrong += screen.at(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "on a " << screen.w << "x" << screen.h << " screen";
    }
}

// A part drawn alone over an earlier picture leaves the screen as the whole
// new picture drawn at once would, and says which screen rectangle it drew.
TEST(UpscaleNearest, APartDrawnAloneMatchesTheWhole)
{
    const int pw = 16, ph = 12;
    std::vector<std::uint32_t> before = numbered(pw, ph, 0), after = before;
    const pixel_rect part{5, 3, 4, 6};
    for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x)
            after[static_cast<std::size_t>(y * pw + x)] ^= 0x00ffffff;
    const pixel_rect place = place_picture(87, 50, pw, ph);
    const upscale_plan plan = plan_upscale(place, pw, ph);
    screen_pixels by_part(87, 50), whole(87, 50);
    upscale_nearest(plan, before.data(), pw * 4, by_part.pixels.data(), 87 * 4, pixel_rect{0, 0, pw, ph});
    const pixel_rect drawn = upscale_nearest(plan, after.data(), pw * 4, by_part.pixels.data(), 87 * 4, part);
    upscale_nearest(plan, after.data(), pw * 4, whole.pixels.data(), 87 * 4, pixel_rect{0, 0, pw, ph});
    EXPECT_EQ(by_part.pixels, whole.pixels);
    // The rectangle drawn covers exactly the screen pixels that show the part.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 87; ++x) {
            const bool in_place = x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
            const bool shows_part = in_place && source_of(x - place.x, place.w, pw) >= part.x &&
                                    source_of(x - place.x, place.w, pw) < part.x + part.w &&
                                    source_of(y - place.y, place.h, ph) >= part.y &&
                                    source_of(y - place.y, place.h, ph) < part.y + part.h;
            const bool in_drawn = x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
            ASSERT_EQ(in_drawn, shows_part) << "at (" << x << ", " << y << ")";
        }
}

}  // namespace
