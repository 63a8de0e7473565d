// The overlap rule of both check_collision overloads, as one table of cases run both ways round.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "rules/collision.h"
#include "rules_fixtures.h"

namespace {

struct overlap_case {
    std::string name;
    std::vector<SDL_Rect> a, b;
    bool overlap;
};

const SDL_Rect FAR_AWAY = rect(500, 400, 10, 10);

const std::vector<overlap_case> CASES = {
    // Side by side: touching edges share no area, one pixel more does.
    {"same y, x 0 and 20", {rect(0, 0, 20, 20)}, {rect(20, 0, 20, 20)}, false},
    {"same y, x 0 and 19", {rect(0, 0, 20, 20)}, {rect(19, 0, 20, 20)}, true},
    {"same x, y 0 and 20", {rect(0, 0, 20, 20)}, {rect(0, 20, 20, 20)}, false},
    {"same x, y 0 and 19", {rect(0, 0, 20, 20)}, {rect(0, 19, 20, 20)}, true},
    {"corner to corner", {rect(0, 0, 20, 20)}, {rect(20, 20, 20, 20)}, false},
    {"corners one pixel in", {rect(0, 0, 20, 20)}, {rect(19, 19, 20, 20)}, true},
    {"one inside the other", {rect(0, 0, 100, 100)}, {rect(40, 40, 1, 1)}, true},
    {"the same rectangle", {rect(7, 9, 3, 4)}, {rect(7, 9, 3, 4)}, true},
    {"apart", {rect(0, 0, 10, 10)}, {rect(30, 30, 10, 10)}, false},
    {"apart on x only", {rect(0, 0, 10, 10)}, {rect(30, 0, 10, 10)}, false},
    {"apart on y only", {rect(0, 0, 10, 10)}, {rect(0, 30, 10, 10)}, false},
    // Zero-width and zero-height rectangles are not skipped.
    {"zero width strictly inside", {rect(5, 0, 0, 10)}, {rect(0, 0, 10, 10)}, true},
    {"zero width on the left edge", {rect(0, 0, 0, 10)}, {rect(0, 0, 10, 10)}, false},
    {"zero width on the right edge", {rect(10, 0, 0, 10)}, {rect(0, 0, 10, 10)}, false},
    {"zero height strictly inside", {rect(0, 5, 10, 0)}, {rect(0, 0, 10, 10)}, true},
    {"zero width beside the range", {rect(5, 10, 0, 10)}, {rect(0, 0, 10, 10)}, false},
    {"two zero widths at one x", {rect(5, 0, 0, 10)}, {rect(5, 0, 0, 10)}, false},
    {"two zero widths apart", {rect(5, 0, 0, 10)}, {rect(6, 0, 0, 10)}, false},
    {"zero width across zero height", {rect(5, 0, 0, 10)}, {rect(0, 5, 10, 0)}, true},
    // Negative coordinates are ordinary signed values.
    {"x -5 w 10 over x 0 w 1", {rect(-5, 0, 10, 5)}, {rect(0, 2, 1, 1)}, true},
    {"x -5 w 5 against x 0", {rect(-5, 0, 5, 5)}, {rect(0, 0, 5, 5)}, false},
    {"both negative", {rect(-30, -30, 20, 20)}, {rect(-15, -15, 20, 20)}, true},
    // Edges are summed in 32 bits: near the 16-bit limit y + h would wrap.
    {"bottom past 32767", {rect(0, 32760, 10, 20)}, {rect(0, 32765, 10, 5)}, true},
    {"right past 32767", {rect(32760, 0, 20, 10)}, {rect(32765, 0, 5, 10)}, true},
    {"from the bottom of the range up", {rect(0, -32768, 10, 65535)}, {rect(0, 32000, 10, 10)}, true},
    {"touching at the top of the range", {rect(0, 32757, 10, 10)}, {rect(0, 32747, 10, 10)}, false},
    // Lists: any pair decides, wherever it stands in either list.
    {"empty first list", {}, {rect(0, 0, 10, 10)}, false},
    {"empty second list", {rect(0, 0, 10, 10)}, {}, false},
    {"both empty", {}, {}, false},
    {"last box of the first list", {FAR_AWAY, FAR_AWAY, rect(0, 0, 10, 10)}, {rect(5, 5, 10, 10)}, true},
    {"last box of the second list", {rect(0, 0, 10, 10)}, {FAR_AWAY, rect(200, 0, 5, 5), rect(9, 9, 5, 5)}, true},
    {"only touching pairs",
     {rect(0, 0, 10, 10), rect(10, 0, 10, 10)},
     {rect(20, 0, 10, 10), rect(0, 10, 20, 5)},
     false},
};

void PrintTo(const overlap_case& c, std::ostream* out) { *out << c.name; }

class Overlap : public ::testing::TestWithParam<overlap_case> {};

TEST_P(Overlap, ListAgainstListEitherWayRound)
{
    const overlap_case& c = GetParam();
    EXPECT_EQ(check_collision(c.a, c.b), c.overlap);
    EXPECT_EQ(check_collision(c.b, c.a), c.overlap);
}

// The one-rectangle overload agrees with the list overload for every
// rectangle of the second list, and gives false for an empty first list.
TEST_P(Overlap, ListAgainstEachRectangle)
{
    const overlap_case& c = GetParam();
    bool any = false;
    for (const SDL_Rect& r : c.b) {
        const bool one = check_collision(c.a, r);
        EXPECT_EQ(one, check_collision(c.a, std::vector<SDL_Rect>{r}));
        any = any || one;
    }
    EXPECT_EQ(any, c.overlap);
    if (c.a.empty()) {
        // A new empty list rather than a copy of the case's: GCC 14 warns
        // (-Warray-bounds) on copying a vector it can see is empty.
        EXPECT_FALSE(check_collision(std::vector<SDL_Rect>{}, rect(-100, -100, 1000, 1000)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Overlap, ::testing::ValuesIn(CASES));

// The lists come by value: the caller's lists are left as they were.
TEST(OverlapLists, AreLeftUnchanged)
{
    const std::vector<SDL_Rect> a = {rect(0, 0, 10, 10), rect(3, 4, 5, 6)};
    const std::vector<SDL_Rect> b = {rect(5, 5, 10, 10)};
    std::vector<SDL_Rect> a_copy = a, b_copy = b;
    EXPECT_TRUE(check_collision(a_copy, b_copy));
    EXPECT_TRUE(check_collision(a_copy, b_copy[0]));
    ASSERT_EQ(a_copy.size(), a.size());
    ASSERT_EQ(b_copy.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::make_tuple(a_copy[i].x, a_copy[i].y, a_copy[i].w, a_copy[i].h),
                  std::make_tuple(a[i].x, a[i].y, a[i].w, a[i].h));
}

}  // namespace
