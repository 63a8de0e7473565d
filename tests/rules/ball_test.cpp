// The ball's rules: its outline, arrow keys into velocity, whole steps against the screen, walls and the other ball, and the outline left behind by replace.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "rules/ball.h"
#include "rules/collision.h"
#include "rules/play.h"
#include "rules_fixtures.h"
#include "shared/globals.h"

namespace {

using P = std::pair<int, int>;

std::vector<SDL_Rect> outline_at(int x, int y)
{
    BALL b(x, y);
    return b.call_c_boxes();
}

const std::vector<SDL_Rect> NO_WALLS;
const std::vector<SDL_Rect> NO_BALL;

// ---------------------------------------------------------------------------
// The outline

TEST(Outline, IsASteppedDiscOf316PixelsThatFollowsTheBall)
{
    BALL b(40, 60);
    const std::vector<SDL_Rect>& boxes = b.call_c_boxes();
    ASSERT_EQ(boxes.size(), 11u);
    int covered = 0;
    std::vector<int> rows(BALL_HEIGHT, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const SDL_Rect& box = boxes[i];
        const SDL_Rect& mirror = boxes[boxes.size() - 1 - i];
        // Centred on the square's mid-line and mirrored top to bottom.
        EXPECT_EQ(2 * (box.x - 40) + box.w, BALL_WIDTH) << "box " << i;
        EXPECT_EQ(box.w, mirror.w) << "box " << i;
        EXPECT_EQ(box.h, mirror.h) << "box " << i;
        EXPECT_EQ(box.y - 60, BALL_HEIGHT - (mirror.y - 60) - mirror.h) << "box " << i;
        EXPECT_GE(box.x, 40);
        EXPECT_LE(box.x + box.w, 40 + BALL_WIDTH);
        for (int row = box.y - 60; row < box.y - 60 + box.h; ++row) {
            ASSERT_GE(row, 0);
            ASSERT_LT(row, BALL_HEIGHT);
            ++rows[row];
        }
        covered += box.w * box.h;
    }
    for (int row = 0; row < BALL_HEIGHT; ++row)
        EXPECT_EQ(rows[row], 1) << "row " << row;
    EXPECT_EQ(covered, 316);
    // Box 0 is the top row's middle six pixels.
    EXPECT_EQ(boxes[0].x, 47);
    EXPECT_EQ(boxes[0].y, 60);
    EXPECT_EQ(boxes[0].w, 6);
    EXPECT_EQ(boxes[0].h, 1);
}

struct contact_case {
    int dx, dy;
    bool touch;
};

void PrintTo(const contact_case& c, std::ostream* out) { *out << "dx " << c.dx << " dy " << c.dy; }

class Contact : public ::testing::TestWithParam<contact_case> {};

// Two balls offset by (dx, dy): their outlines overlap or not.
TEST_P(Contact, BetweenTwoOutlines)
{
    const contact_case& c = GetParam();
    EXPECT_EQ(check_collision(outline_at(200, 200), outline_at(200 + c.dx, 200 + c.dy)), c.touch);
    EXPECT_EQ(check_collision(outline_at(200 + c.dx, 200 + c.dy), outline_at(200, 200)), c.touch);
}

INSTANTIATE_TEST_SUITE_P(Offsets, Contact,
                         ::testing::Values(contact_case{20, 0, false}, contact_case{19, 0, true},
                                           contact_case{-20, 0, false}, contact_case{-19, 0, true},
                                           contact_case{0, 20, false}, contact_case{0, 19, true},
                                           contact_case{0, -20, false}, contact_case{0, -19, true},
                                           contact_case{15, 15, false}, contact_case{14, 14, true},
                                           contact_case{-15, 15, false}, contact_case{15, -15, false},
                                           contact_case{-14, 14, true}, contact_case{14, -14, true},
                                           contact_case{20, 5, false}, contact_case{0, 0, true}));

// ---------------------------------------------------------------------------
// Arrow keys into velocity, seen as the step a free ball takes in one frame

struct input_case {
    std::string name;
    std::vector<SDL_Event> events;
    P step;
};

void PrintTo(const input_case& c, std::ostream* out) { *out << c.name; }

SDL_Event mouse_event(Uint8 type)
{
    SDL_Event e = {};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

// An event that is not a key event but whose bytes, read as one, say
// "right arrow".
SDL_Event mouse_motion_like_right()
{
    SDL_Event e = {};
    e.key.keysym.sym = SDLK_RIGHT;
    e.type = SDL_MOUSEMOTION;
    return e;
}

// clang-format off
const std::vector<input_case> INPUTS = {
    {"press right", {press(SDLK_RIGHT)}, {5, 0}},
    {"press left", {press(SDLK_LEFT)}, {-5, 0}},
    {"press down", {press(SDLK_DOWN)}, {0, 5}},
    {"press up", {press(SDLK_UP)}, {0, -5}},
    {"press and release right", {press(SDLK_RIGHT), release(SDLK_RIGHT)}, {0, 0}},
    // A release whose press went elsewhere leaves the ball drifting.
    {"release right alone", {release(SDLK_RIGHT)}, {-5, 0}},
    {"release left alone", {release(SDLK_LEFT)}, {5, 0}},
    {"release down alone", {release(SDLK_DOWN)}, {0, -5}},
    {"release up alone", {release(SDLK_UP)}, {0, 5}},
    {"drift stopped by pressing right", {release(SDLK_RIGHT), press(SDLK_RIGHT)}, {0, 0}},
    {"drift started again", {release(SDLK_RIGHT), press(SDLK_RIGHT), release(SDLK_RIGHT)}, {-5, 0}},
    {"left pressed during the drift", {release(SDLK_RIGHT), press(SDLK_LEFT)}, {-10, 0}},
    {"left and right held", {press(SDLK_LEFT), press(SDLK_RIGHT)}, {0, 0}},
    {"left and right held, left released", {press(SDLK_LEFT), press(SDLK_RIGHT), release(SDLK_LEFT)}, {5, 0}},
    {"up and down held", {press(SDLK_UP), press(SDLK_DOWN)}, {0, 0}},
    {"up and down held, down released", {press(SDLK_UP), press(SDLK_DOWN), release(SDLK_DOWN)}, {0, -5}},
    {"right pressed twice", {press(SDLK_RIGHT), press(SDLK_RIGHT)}, {10, 0}},
    {"diagonal", {press(SDLK_RIGHT), press(SDLK_UP)}, {5, -5}},
    // Nothing else changes a velocity, neither at rest nor while moving.
    {"escape", {press(SDLK_ESCAPE), release(SDLK_ESCAPE)}, {0, 0}},
    {"escape while moving", {press(SDLK_RIGHT), press(SDLK_DOWN), press(SDLK_ESCAPE), release(SDLK_ESCAPE)}, {5, 5}},
    {"a letter, space and return", {press(SDLK_UP), press(SDLK_a), release(SDLK_SPACE), press(SDLK_RETURN)}, {0, -5}},
    {"mouse buttons and motion", {press(SDLK_LEFT), mouse_event(SDL_MOUSEBUTTONDOWN), mouse_event(SDL_MOUSEBUTTONUP), mouse_event(SDL_MOUSEMOTION)}, {-5, 0}},
    {"quit request", {press(SDLK_DOWN), mouse_event(SDL_QUIT)}, {0, 5}},
    {"motion that reads like the right arrow", {mouse_motion_like_right()}, {0, 0}},
};
// clang-format on

class Input : public ::testing::TestWithParam<input_case> {};

TEST_P(Input, GivesThisStep)
{
    BALL b(300, 240);
    for (const SDL_Event& e : GetParam().events)
        b.handle_input(e);
    b.move(NO_WALLS, NO_BALL);
    EXPECT_EQ(where(b), P(300 + GetParam().step.first, 240 + GetParam().step.second));
    // The velocity stays: the next frame takes the same step again.
    b.move(NO_WALLS, NO_BALL);
    EXPECT_EQ(where(b), P(300 + 2 * GetParam().step.first, 240 + 2 * GetParam().step.second));
}

INSTANTIATE_TEST_SUITE_P(Events, Input, ::testing::ValuesIn(INPUTS));

// ---------------------------------------------------------------------------
// Movement of one ball against the screen, walls and another ball's outline

struct move_case {
    std::string name;
    P start;  // placed there by replace
    std::vector<SDLKey> held;
    std::vector<SDL_Rect> walls;
    std::vector<P> others;  // other balls' outlines, standing still
    int frames;
    P end;
};

void PrintTo(const move_case& c, std::ostream* out) { *out << c.name; }

// clang-format off
const std::vector<move_case> MOVES = {
    {"corner with left and up", {0, 0}, {SDLK_LEFT, SDLK_UP}, {}, {}, 3, {0, 0}},
    {"three and two pixels from the corner", {3, 2}, {SDLK_LEFT, SDLK_UP}, {}, {}, 3, {3, 2}},
    {"to the far corner", {600, 440}, {SDLK_RIGHT, SDLK_DOWN}, {}, {}, 10, {620, 460}},
    {"from 617 right is refused", {617, 100}, {SDLK_RIGHT}, {}, {}, 3, {617, 100}},
    {"from 457 down is refused", {100, 457}, {SDLK_DOWN}, {}, {}, 3, {100, 457}},
    {"at ten a frame 615 stays short", {615, 100}, {SDLK_RIGHT, SDLK_RIGHT}, {}, {}, 2, {615, 100}},
    {"slides up along a wall on the right", {100, 200}, {SDLK_RIGHT, SDLK_UP}, {rect(120, 0, 20, 480)}, {}, 5, {100, 175}},
    {"slides right along a wall above", {100, 200}, {SDLK_RIGHT, SDLK_UP}, {rect(0, 180, 640, 20)}, {}, 5, {125, 200}},
    // The vertical step starts from the new column, where the wall is in
    // its way; from the old column it is not.
    {"a wall only the vertical step meets", {100, 100}, {SDLK_RIGHT, SDLK_DOWN}, {rect(118, 120, 10, 10)}, {}, 1, {105, 100}},
    {"the same wall below the old column", {100, 100}, {SDLK_DOWN}, {rect(118, 120, 10, 10)}, {}, 1, {100, 105}},
    {"stops flush against a ball", {0, 100}, {SDLK_RIGHT}, {}, {{40, 100}}, 10, {20, 100}},
    {"stops three pixels short of a ball", {0, 100}, {SDLK_RIGHT}, {}, {{43, 100}}, 10, {20, 100}},
    // 15 pixels apart on both axes the outlines clear each other; 10 and 15 do not.
    {"up to a ball offset on both axes", {0, 0}, {SDLK_RIGHT}, {}, {{40, 15}}, 6, {25, 0}},
    {"walls and a ball together", {100, 100}, {SDLK_RIGHT, SDLK_DOWN}, {rect(125, 0, 10, 480)}, {{100, 135}}, 5, {105, 115}},
    // A ball already overlapping a wall takes only the steps that end clear.
    {"out of a wall to the left", {82, 95}, {SDLK_LEFT}, {rect(100, 100, 10, 10)}, {}, 1, {77, 95}},
    {"further into a wall is refused", {82, 95}, {SDLK_RIGHT}, {rect(100, 100, 10, 10)}, {}, 1, {82, 95}},
    // Placed out of range, a ball cannot move along that axis at all.
    {"left of the screen", {-10, 100}, {SDLK_RIGHT, SDLK_DOWN}, {}, {}, 3, {-10, 115}},
    {"left of the screen, moving left", {-10, 100}, {SDLK_LEFT}, {}, {}, 3, {-10, 100}},
    {"right of the range", {630, 100}, {SDLK_LEFT, SDLK_DOWN}, {}, {}, 3, {630, 115}},
    {"above the screen", {100, -10}, {SDLK_DOWN, SDLK_RIGHT}, {}, {}, 3, {115, -10}},
    {"below the range", {100, 470}, {SDLK_UP, SDLK_LEFT}, {}, {}, 3, {85, 470}},
};
// clang-format on

class Moves : public ::testing::TestWithParam<move_case> {};

TEST_P(Moves, EndWhereTheRulesPutThem)
{
    const move_case& c = GetParam();
    BALL b(300, 240);
    b.replace(c.start.first, c.start.second);
    for (SDLKey k : c.held)
        b.handle_input(press(k));
    std::vector<SDL_Rect> others;
    for (const P& o : c.others)
        for (const SDL_Rect& box : outline_at(o.first, o.second))
            others.push_back(box);
    for (int f = 0; f < c.frames; ++f)
        b.move(c.walls, others);
    EXPECT_EQ(where(b), c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, Moves, ::testing::ValuesIn(MOVES));

// A refused step keeps the velocity: held right against a ball, the ball goes
// on as soon as the other one is gone.
TEST(Stepping, ARefusedStepIsTriedAgainEveryFrame)
{
    BALL b(0, 100);
    b.handle_input(press(SDLK_RIGHT));
    for (int f = 0; f < 5; ++f)
        b.move(NO_WALLS, outline_at(22, 100));
    EXPECT_EQ(where(b), P(0, 100));
    b.move(NO_WALLS, NO_BALL);
    EXPECT_EQ(where(b), P(5, 100));
}

// ---------------------------------------------------------------------------
// replace: the outline stays behind until the ball's next move

TEST(Replace, LeavesTheOutlineAndTheVelocityUntilTheNextMove)
{
    BALL b(100, 100);
    b.handle_input(press(SDLK_RIGHT));
    b.replace(300, 300);
    EXPECT_EQ(where(b), P(100, 100));
    // The next move starts from the new place, at the old velocity.
    b.move(NO_WALLS, NO_BALL);
    EXPECT_EQ(where(b), P(305, 300));
    // A move at rest rebuilds the outline too.
    b.handle_input(release(SDLK_RIGHT));
    b.replace(50, 60);
    b.move(NO_WALLS, NO_BALL);
    EXPECT_EQ(where(b), P(50, 60));
}

// ---------------------------------------------------------------------------
// Two balls in play frames: myBall moves first

class TwoBalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_up_play();
        play = play_state();
        play.C_Level = 3;  // an open level: its one block is far below row 0
    }

    void send(const SDL_Event& e)
    {
        bool quit = false;
        play_input(play, e, quit);
    }

    void frame()
    {
        bool quit = false;
        ASSERT_FALSE(play_step(play, quit));
    }

    // Both balls standing at rest at the given places, outlines rebuilt.
    void put(P one, P two)
    {
        play.myBall.replace(one.first, one.second);
        play.myBall2.replace(two.first, two.second);
        frame();
        ASSERT_EQ(where(play.myBall), one);
        ASSERT_EQ(where(play.myBall2), two);
    }

    play_state play;
};

TEST_F(TwoBalls, MyBallJustBehindLosesOneStep)
{
    put({100, 0}, {122, 0});
    send(press(SDLK_RIGHT));
    frame();
    EXPECT_EQ(where(play.myBall), P(100, 0));
    EXPECT_EQ(where(play.myBall2), P(127, 0));
    for (int f = 1; f <= 4; ++f) {
        frame();
        EXPECT_EQ(where(play.myBall), P(100 + 5 * f, 0));
        EXPECT_EQ(where(play.myBall2), P(127 + 5 * f, 0));
    }
}

TEST_F(TwoBalls, MyBall2JustBehindLosesNone)
{
    put({122, 0}, {100, 0});
    send(press(SDLK_RIGHT));
    for (int f = 1; f <= 5; ++f) {
        frame();
        EXPECT_EQ(where(play.myBall), P(122 + 5 * f, 0));
        EXPECT_EQ(where(play.myBall2), P(100 + 5 * f, 0));
    }
}

TEST_F(TwoBalls, MeetOnlyWhenOneIsHeldAndGoOnWhenFree)
{
    put({0, 0}, {42, 0});
    send(press(SDLK_LEFT));
    for (int f = 0; f < 10; ++f)
        frame();
    // myBall is held by the edge; myBall2 stops at its last whole step
    // clear of it, 2 pixels short.
    EXPECT_EQ(where(play.myBall), P(0, 0));
    EXPECT_EQ(where(play.myBall2), P(22, 0));
    // Down is free for both, and they move on together, still trying left.
    send(press(SDLK_DOWN));
    frame();
    EXPECT_EQ(where(play.myBall), P(0, 5));
    EXPECT_EQ(where(play.myBall2), P(22, 5));
}

// At level 4's start the balls stand edge to edge, but myBall's first step is
// tested against myBall2's outline where the play set-up built it: myBall
// steps into the square myBall2 now stands on. From the next frame on the
// outlines are current and hold it there.
TEST_F(TwoBalls, FirstStepAfterPlacingMeetsTheOldOutline)
{
    play.C_Level = 4;
    place_balls(play);
    ASSERT_EQ(where(play.myBall2), P(WIDTH - BALL_WIDTH, 0));  // where it was built
    send(press(SDLK_RIGHT));
    frame();
    EXPECT_EQ(where(play.myBall), P(5, 80));
    EXPECT_EQ(where(play.myBall2), P(20, 80));  // its own step meets the wall
    EXPECT_TRUE(check_collision(play.myBall.call_c_boxes(), play.myBall2.call_c_boxes()));
    frame();
    EXPECT_EQ(where(play.myBall), P(5, 80));
    EXPECT_EQ(where(play.myBall2), P(20, 80));
    // Stepping back ends clear of myBall2, so that step is taken.
    send(release(SDLK_RIGHT));
    send(press(SDLK_LEFT));
    frame();
    EXPECT_EQ(where(play.myBall), P(0, 80));
}

// The same start with both outlines current: myBall's step right is refused.
TEST_F(TwoBalls, EdgeToEdgeWithCurrentOutlinesHoldsMyBall)
{
    play.C_Level = 4;
    put({0, 80}, {20, 80});
    send(press(SDLK_RIGHT));
    frame();
    EXPECT_EQ(where(play.myBall), P(0, 80));
    EXPECT_EQ(where(play.myBall2), P(20, 80));
}

}  // namespace
