// The level catalogue checked by its properties: sizes, bounds, the grid, overlaps, start points, finishes, shared walls and a second fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "rules/ball.h"
#include "rules/collision.h"
#include "rules/levels.h"
#include "rules/play.h"
#include "rules_fixtures.h"
#include "shared/globals.h"

namespace {

bool operator==(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool same(const position& a, const position& b)
{
    return a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2;
}

int right(const SDL_Rect& r) { return r.x + r.w; }
int bottom(const SDL_Rect& r) { return r.y + r.h; }

// The area two rectangles share, empty (w or h 0) when they only touch.
SDL_Rect shared_area(const SDL_Rect& a, const SDL_Rect& b)
{
    const int x = std::max<int>(a.x, b.x), y = std::max<int>(a.y, b.y);
    const int w = std::min(right(a), right(b)) - x, h = std::min(bottom(a), bottom(b)) - y;
    if (w <= 0 || h <= 0)
        return rect(x, y, 0, 0);
    return rect(x, y, w, h);
}

// Two rectangles that share an edge (or part of one) without sharing area.
bool against(const SDL_Rect& a, const SDL_Rect& b)
{
    const bool side =
        (right(a) == b.x || right(b) == a.x) && std::min(bottom(a), bottom(b)) > std::max<int>(a.y, b.y);
    const bool top =
        (bottom(a) == b.y || bottom(b) == a.y) && std::min(right(a), right(b)) > std::max<int>(a.x, b.x);
    return side || top;
}

// A ball's collision outline with its top-left corner at (x, y).
std::vector<SDL_Rect> outline(int x, int y)
{
    BALL b(x, y);
    return b.call_c_boxes();
}

std::vector<SDL_Rect> square(int x, int y) { return {rect(x, y, BALL_WIDTH, BALL_HEIGHT)}; }

void fill_tables()
{
    init_startes(start_pos);
    init_levels(levels);
    init_finishes(finish);
}

// Runs first in its own process, before anything fills the tables.
TEST(Catalogue, TablesAreEmptyUntilFilled)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_TRUE(levels[level].empty()) << "level " << level;
        EXPECT_TRUE(finish[level] == rect(0, 0, 0, 0)) << "level " << level;
        EXPECT_TRUE(same(start_pos[level], position{0, 0, 0, 0})) << "level " << level;
    }
}

class Levels : public ::testing::Test {
protected:
    void SetUp() override { fill_tables(); }
};

TEST_F(Levels, HoldTenLevelsWithTheirWallCounts)
{
    EXPECT_EQ(LEVEL_COUNT, 10);
    EXPECT_EQ(sizeof start_pos / sizeof start_pos[0], 10u);
    EXPECT_EQ(sizeof finish / sizeof finish[0], 10u);
    EXPECT_EQ(sizeof levels / sizeof levels[0], 10u);
    const std::vector<std::size_t> counts = {4, 4, 8, 1, 13, 2, 5, 8, 1, 57};
    std::size_t total = 0;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_EQ(levels[level].size(), counts[level]) << "level " << level;
        total += levels[level].size();
    }
    EXPECT_EQ(total, 103u);
    // Level 9 has the most walls.
    for (int level = 0; level < 9; ++level)
        EXPECT_LT(levels[level].size(), levels[9].size());
}

TEST_F(Levels, WallsAreWholeRectanglesOnTheScreenAndNeverRepeated)
{
    int widest = 0, lowest = 0, at_right = 0, at_bottom = 0;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        std::set<std::tuple<int, int, int, int>> seen;
        for (const SDL_Rect& w : levels[level]) {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << " wall " << w.x << "," << w.y << " " << w.w << "x" << w.h);
            EXPECT_GT(w.w, 0);
            EXPECT_GT(w.h, 0);
            EXPECT_GE(w.x, 0);
            EXPECT_GE(w.y, 0);
            EXPECT_LE(right(w), WIDTH);
            EXPECT_LE(bottom(w), HEIGHT);
            EXPECT_TRUE(seen.insert({w.x, w.y, w.w, w.h}).second) << "repeated";
            widest = std::max(widest, right(w));
            lowest = std::max(lowest, bottom(w));
            at_right += right(w) == WIDTH;
            at_bottom += bottom(w) == HEIGHT;
        }
    }
    EXPECT_EQ(widest, WIDTH);
    EXPECT_EQ(lowest, HEIGHT);
    EXPECT_GT(at_right, 1);
    EXPECT_GT(at_bottom, 1);
}

TEST_F(Levels, EveryValueIsAMultipleOfTheBallSpeedWithinTheScreen)
{
    auto check = [](int v, const char* what, int level) {
        EXPECT_EQ(v % VELOCITY, 0) << what << " of level " << level << " is " << v;
        EXPECT_GE(v, 0) << what << " of level " << level;
        EXPECT_LE(v, WIDTH) << what << " of level " << level;
    };
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        for (const SDL_Rect& w : levels[level])
            for (int v : {int(w.x), int(w.y), int(w.w), int(w.h)})
                check(v, "a wall value", level);
        const SDL_Rect& f = finish[level];
        for (int v : {int(f.x), int(f.y), int(f.w), int(f.h)})
            check(v, "a finish value", level);
        const position& s = start_pos[level];
        for (int v : {s.x, s.y, s.x2, s.y2})
            check(v, "a start value", level);
    }
}

TEST_F(Levels, OnlyLevelSevenKeepsOverlappingWallsApart)
{
    // Expected: walls 1 and 4, 4 and 6, 5 and 7 of level 7, with these shared areas.
    const std::vector<std::pair<std::pair<int, int>, SDL_Rect>> expected = {
        {{1, 4}, rect(440, 460, 20, 20)},
        {{4, 6}, rect(150, 460, 20, 10)},
        {{5, 7}, rect(190, 420, 20, 10)},
    };
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        std::vector<std::pair<std::pair<int, int>, SDL_Rect>> found;
        const std::vector<SDL_Rect>& walls = levels[level];
        for (std::size_t i = 0; i < walls.size(); ++i)
            for (std::size_t k = i + 1; k < walls.size(); ++k) {
                const SDL_Rect area = shared_area(walls[i], walls[k]);
                const bool overlap = check_collision(std::vector<SDL_Rect>{walls[i]}, walls[k]);
                EXPECT_EQ(overlap, area.w > 0) << "level " << level << " walls " << i << ", " << k;
                if (area.w > 0)
                    found.push_back({{int(i), int(k)}, area});
            }
        if (level != 7) {
            EXPECT_TRUE(found.empty()) << "level " << level << " has overlapping walls";
            continue;
        }
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t n = 0; n < found.size(); ++n) {
            EXPECT_EQ(found[n].first, expected[n].first);
            EXPECT_TRUE(found[n].second == expected[n].second)
                << "walls " << found[n].first.first << " and " << found[n].first.second;
        }
    }
}

TEST_F(Levels, NoBallStartsInAWallOrOnTheFinish)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const position& s = start_pos[level];
        for (const std::pair<int, int>& at : {std::make_pair(s.x, s.y), std::make_pair(s.x2, s.y2)}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " start " << at.first << "," << at.second);
            EXPECT_GE(at.first, 0);
            EXPECT_LE(at.first, WIDTH - BALL_WIDTH);
            EXPECT_GE(at.second, 0);
            EXPECT_LE(at.second, HEIGHT - BALL_HEIGHT);
            EXPECT_EQ(at.first % 20, 0);
            EXPECT_EQ(at.second % 20, 0);
            EXPECT_FALSE(check_collision(outline(at.first, at.second), levels[level]));
            EXPECT_FALSE(check_collision(square(at.first, at.second), levels[level]));
            EXPECT_FALSE(check_collision(outline(at.first, at.second), finish[level]));
            EXPECT_FALSE(check_collision(square(at.first, at.second), finish[level]));
        }
    }
}

TEST_F(Levels, BallsStartEdgeToEdgeOnlyInLevelsFourFiveAndEight)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const position& s = start_pos[level];
        const SDL_Rect one = rect(s.x, s.y, BALL_WIDTH, BALL_HEIGHT);
        const SDL_Rect two = rect(s.x2, s.y2, BALL_WIDTH, BALL_HEIGHT);
        EXPECT_FALSE(check_collision(outline(s.x, s.y), outline(s.x2, s.y2))) << "level " << level;
        EXPECT_EQ(shared_area(one, two).w, 0) << "level " << level;
        const bool edge_to_edge = against(one, two);
        EXPECT_EQ(edge_to_edge, level == 4 || level == 5 || level == 8) << "level " << level;
    }
    // Side by side in level 4, one above the other in levels 5 and 8.
    EXPECT_EQ(start_pos[4].y, start_pos[4].y2);
    EXPECT_EQ(start_pos[5].x, start_pos[5].x2);
    EXPECT_EQ(start_pos[8].x, start_pos[8].x2);
    EXPECT_EQ(start_pos[8].y2, start_pos[8].y + BALL_HEIGHT);  // ball 2 below ball 1
    EXPECT_EQ(start_pos[5].y, start_pos[5].y2 + BALL_HEIGHT);  // ball 1 below ball 2
}

// At rest at level 4's start, ball 2 is shut in by walls and ball 1: of all
// eight steps only ball 1's step down is taken.
TEST_F(Levels, LevelFourLetsOnlyBallOneMoveAndOnlyDown)
{
    const position& s = start_pos[4];
    for (SDLKey horizontal : {SDLK_UNKNOWN, SDLK_LEFT, SDLK_RIGHT})
        for (SDLKey vertical : {SDLK_UNKNOWN, SDLK_UP, SDLK_DOWN}) {
            if (horizontal == SDLK_UNKNOWN && vertical == SDLK_UNKNOWN)
                continue;
            BALL one(s.x, s.y), two(s.x2, s.y2);
            for (SDLKey k : {horizontal, vertical}) {
                SDL_Event e = {};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = k;
                one.handle_input(e);
                two.handle_input(e);
            }
            // As in a play frame: ball 1 against ball 2's outline, then ball
            // 2 against ball 1's as just moved.
            one.move(levels[4], two.call_c_boxes());
            two.move(levels[4], one.call_c_boxes());
            const SDL_Rect one_top = one.call_c_boxes()[0], two_top = two.call_c_boxes()[0];
            SCOPED_TRACE(testing::Message() << "keys " << horizontal << " " << vertical);
            EXPECT_EQ(two_top.x - 7, s.x2);
            EXPECT_EQ(two_top.y, s.y2);
            EXPECT_EQ(one_top.x - 7, s.x);
            EXPECT_EQ(one_top.y, vertical == SDLK_DOWN ? s.y + VELOCITY : s.y);
        }
}

TEST_F(Levels, FinishAreasFitTwoBallsAndLieWhereTheLevelsPutThem)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const SDL_Rect& f = finish[level];
        SCOPED_TRACE(testing::Message() << "level " << level);
        EXPECT_TRUE((f.w == 40 && f.h == 20) || (f.w == 20 && f.h == 40));
        EXPECT_FALSE(check_collision(levels[level], f));
        const bool on_edge = f.x == 0 || f.y == 0 || right(f) == WIDTH || bottom(f) == HEIGHT;
        EXPECT_EQ(on_edge, level == 0 || level == 1 || level == 4 || level == 5 || level == 8 || level == 9);
        const bool by_walls = std::any_of(levels[level].begin(), levels[level].end(),
                                          [&](const SDL_Rect& w) { return against(w, f); });
        EXPECT_EQ(by_walls, level != 0 && level != 3 && level != 8);
        EXPECT_EQ(f.x % 20 == 0 && f.y % 20 == 0, level != 3 && level != 6);
    }
    // The corners: bottom right in levels 0 and 8, top right in 5, top left in 9.
    EXPECT_EQ(right(finish[0]), WIDTH);
    EXPECT_EQ(bottom(finish[0]), HEIGHT);
    EXPECT_EQ(right(finish[5]), WIDTH);
    EXPECT_EQ(finish[5].y, 0);
    EXPECT_EQ(finish[9].x, 0);
    EXPECT_EQ(finish[9].y, 0);
}

TEST_F(Levels, TwentyPixelGridLevelsAndTheOnlyWallSmallerThanABall)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const bool on_grid = std::all_of(levels[level].begin(), levels[level].end(), [](const SDL_Rect& w) {
            return w.x % 20 == 0 && w.y % 20 == 0 && w.w % 20 == 0 && w.h % 20 == 0;
        });
        EXPECT_EQ(on_grid, level == 2 || level == 4 || level == 5 || level == 9) << "level " << level;
    }
    std::vector<std::pair<int, SDL_Rect>> small;
    for (int level = 0; level < LEVEL_COUNT; ++level)
        for (const SDL_Rect& w : levels[level])
            if (w.w < BALL_WIDTH && w.h < BALL_HEIGHT)
                small.push_back({level, w});
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].first, 8);
    EXPECT_TRUE(small[0].second == rect(315, 205, 15, 15));
}

TEST_F(Levels, SharedValuesAndLandmarks)
{
    ASSERT_GE(levels[1].size(), 4u);
    EXPECT_TRUE(levels[0][2] == levels[1][2]);
    EXPECT_TRUE(levels[0][3] == levels[1][3]);
    EXPECT_FALSE(levels[0][0] == levels[1][0]);
    EXPECT_TRUE(finish[0] == finish[8]);
    EXPECT_TRUE(same(start_pos[0], start_pos[7]));
    EXPECT_TRUE(same(start_pos[3], start_pos[6]));
    // No other level shares all its start points with another.
    for (int a = 0; a < LEVEL_COUNT; ++a)
        for (int b = a + 1; b < LEVEL_COUNT; ++b)
            if (!((a == 0 && b == 7) || (a == 3 && b == 6))) {
                EXPECT_FALSE(same(start_pos[a], start_pos[b])) << a << " and " << b;
            }
    // Level 0 starts the balls where the play set-up builds them.
    EXPECT_TRUE(same(start_pos[0], position{0, 0, WIDTH - BALL_WIDTH, 0}));
    ASSERT_EQ(levels[3].size(), 1u);
    EXPECT_TRUE(levels[3][0] == rect(300, 350, 40, 40));
    ASSERT_EQ(levels[8].size(), 1u);
    EXPECT_TRUE(levels[8][0] == rect(315, 205, 15, 15));
    // Level 3's finish lies straight above its block.
    EXPECT_EQ(finish[3].x, levels[3][0].x);
    EXPECT_EQ(finish[3].w, levels[3][0].w);
    EXPECT_LT(bottom(finish[3]), levels[3][0].y);
}

TEST_F(Levels, FillingAgainLeavesTheTablesAsTheyWere)
{
    std::vector<std::vector<SDL_Rect>> walls(levels, levels + LEVEL_COUNT);
    std::vector<SDL_Rect> areas(finish, finish + LEVEL_COUNT);
    std::vector<position> starts(start_pos, start_pos + LEVEL_COUNT);
    fill_tables();
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        ASSERT_EQ(levels[level].size(), walls[level].size()) << "level " << level;
        for (std::size_t i = 0; i < walls[level].size(); ++i)
            EXPECT_TRUE(levels[level][i] == walls[level][i]) << "level " << level << " wall " << i;
        EXPECT_TRUE(finish[level] == areas[level]) << "level " << level;
        EXPECT_TRUE(same(start_pos[level], starts[level])) << "level " << level;
    }
}

// Each function writes its ten entries and nothing beyond them, and a list
// already holding other rectangles ends up with exactly the level's walls.
TEST_F(Levels, FillingWritesExactlyTenEntriesWhateverTheyHeldBefore)
{
    const SDL_Rect junk = rect(-1, -2, 3, 4);
    position starts[LEVEL_COUNT + 1];
    SDL_Rect areas[LEVEL_COUNT + 1];
    std::vector<SDL_Rect> walls[LEVEL_COUNT + 1];
    for (int i = 0; i <= LEVEL_COUNT; ++i) {
        starts[i] = position{-7, -7, -7, -7};
        areas[i] = junk;
        // Longer and shorter than the level's list, by turns.
        walls[i].assign(i % 2 == 0 ? 100 : 0, junk);
    }
    init_startes(starts);
    init_finishes(areas);
    init_levels(walls);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_TRUE(same(starts[level], start_pos[level])) << "level " << level;
        EXPECT_TRUE(areas[level] == finish[level]) << "level " << level;
        ASSERT_EQ(walls[level].size(), levels[level].size()) << "level " << level;
        for (std::size_t i = 0; i < walls[level].size(); ++i)
            EXPECT_TRUE(walls[level][i] == levels[level][i]) << "level " << level << " wall " << i;
    }
    EXPECT_TRUE(same(starts[LEVEL_COUNT], position{-7, -7, -7, -7}));
    EXPECT_TRUE(areas[LEVEL_COUNT] == junk);
    EXPECT_EQ(walls[LEVEL_COUNT].size(), 100u);
}

// Level 3 with both balls at rest at the start, played through the play
// frame with arrow key events: up and left for 130 frames, right for 60, then
// down until the level is won.
class WorkedExample : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_up_play();
        play = play_state();
        play.C_Level = 3;
        place_balls(play);
    }

    void keys(std::initializer_list<std::pair<Uint8, SDLKey>> events)
    {
        for (const auto& [type, sym] : events) {
            SDL_Event e = {};
            e.type = type;
            e.key.type = type;
            e.key.keysym.sym = sym;
            bool quit = false;
            play_input(play, e, quit);
            ASSERT_FALSE(quit);
        }
    }

    // One frame's moves and finish test; true when the level is won.
    bool frame()
    {
        bool quit = false;
        const bool won = play_step(play, quit);
        EXPECT_FALSE(quit);
        return won;
    }

    // Where each ball's outline stands.
    std::pair<int, int> one() { return where(play.myBall); }
    std::pair<int, int> two() { return where(play.myBall2); }

    play_state play;
};

TEST_F(WorkedExample, LevelThreeIsWonInTheSeventhFrameDown)
{
    using P = std::pair<int, int>;
    ASSERT_EQ(start_pos[3].x, 0);
    ASSERT_EQ(start_pos[3].y, 0);
    ASSERT_EQ(start_pos[3].x2, 620);
    ASSERT_EQ(start_pos[3].y2, 460);

    // Up and left: ball 1 stays in its corner; ball 2 climbs diagonally to
    // the top edge, then runs left until it is beside ball 1 at (20, 0).
    keys({{SDL_KEYDOWN, SDLK_UP}, {SDL_KEYDOWN, SDLK_LEFT}});
    for (int f = 1; f <= 130; ++f) {
        ASSERT_FALSE(frame()) << "frame " << f;
        const int climbed = std::min(f, 92), ran = std::min(f, 120);
        ASSERT_EQ(one(), P(0, 0)) << "frame " << f;
        ASSERT_EQ(two(), P(620 - 5 * ran, 460 - 5 * climbed)) << "frame " << f;
    }
    EXPECT_EQ(two(), P(20, 0));

    // Right: ball 1's first step meets ball 2 still beside it; from then on
    // both move.
    keys({{SDL_KEYUP, SDLK_UP}, {SDL_KEYUP, SDLK_LEFT}, {SDL_KEYDOWN, SDLK_RIGHT}});
    for (int f = 1; f <= 60; ++f) {
        ASSERT_FALSE(frame()) << "frame " << f;
        ASSERT_EQ(one(), P(5 * (f - 1), 0)) << "frame " << f;
        ASSERT_EQ(two(), P(20 + 5 * f, 0)) << "frame " << f;
    }
    EXPECT_EQ(one(), P(295, 0));
    EXPECT_EQ(two(), P(320, 0));

    // Down: won in the seventh frame.
    const int before = score;
    keys({{SDL_KEYUP, SDLK_RIGHT}, {SDL_KEYDOWN, SDLK_DOWN}});
    for (int f = 1; f <= 6; ++f) {
        ASSERT_FALSE(frame()) << "frame " << f;
        ASSERT_EQ(one(), P(295, 5 * f));
        ASSERT_EQ(two(), P(320, 5 * f));
    }
    EXPECT_TRUE(frame());
    EXPECT_EQ(play.C_Level, 4);
    EXPECT_EQ(score, before + LEVEL_SCORE);  // no frame here counted down
    // The outlines still stand where the balls won: the balls have been
    // placed on level 4's start points, but no move has rebuilt them yet.
    EXPECT_EQ(one(), P(295, 35));
    EXPECT_EQ(two(), P(320, 35));
}

}  // namespace
