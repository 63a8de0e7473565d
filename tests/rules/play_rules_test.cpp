// The rules of a play frame without a window: the finish, level completion, quitting, scoring and the countdown.
#include <gtest/gtest.h>

#include <utility>

#include "rules/collision.h"
#include "rules/play.h"
#include "rules_fixtures.h"

namespace {

SDL_Event quit_request()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    return e;
}

class PlayRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_up_play();
        play = play_state();
        place_balls(play);
        quit = false;
    }

    // Puts both balls somewhere on the current level; their outlines follow at
    // the next step.
    void put(int x1, int y1, int x2, int y2)
    {
        play.myBall.replace(x1, y1);
        play.myBall2.replace(x2, y2);
    }

    play_state play;
    bool quit = false;
};

TEST_F(PlayRules, SetUpStartsLevelZeroWithFullLevelScore)
{
    EXPECT_EQ(play.C_Level, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(prescore, 5000);
    EXPECT_FALSE(play_step(play, quit));
    EXPECT_EQ(where(play.myBall), std::make_pair(0, 0));
    EXPECT_EQ(where(play.myBall2), std::make_pair(620, 0));
}

TEST_F(PlayRules, BothBallsMustOverlapTheFinishInTheSameFrame)
{
    // Level 0's finish is (600, 460, 40 x 20), in the bottom-right corner.
    struct placing {
        const char* what;
        int x1, y1, x2, y2;
        bool won;
    };
    const placing cases[] = {
        {"only ball 1 on it", 600, 460, 500, 460, false},
        {"only ball 2 on it", 500, 460, 620, 460, false},
        {"ball 1 flush left of it, ball 2 on it", 580, 460, 620, 460, false},
        {"ball 1 flush above it, ball 2 on it", 600, 440, 620, 460, false},
        {"ball 1 one pixel into it", 581, 460, 620, 460, true},
        {"both on it", 600, 460, 620, 460, true},
    };
    for (const placing& c : cases) {
        SetUp();
        put(c.x1, c.y1, c.x2, c.y2);
        score = 100;
        prescore = 4321;
        bool won = false;
        for (int frame = 0; frame < 3 && !won; ++frame)  // staying there changes nothing
            won = play_step(play, quit);
        EXPECT_EQ(won, c.won) << c.what;
        EXPECT_EQ(play.C_Level, c.won ? 1 : 0) << c.what;
        EXPECT_EQ(score, c.won ? 4421 : 100) << c.what;
        EXPECT_EQ(prescore, c.won ? 5000 : 4321) << c.what;
        EXPECT_FALSE(quit) << c.what;
    }
}

TEST_F(PlayRules, AWinPlacesTheBallsOnTheNextLevelAndKeepsTheirVelocity)
{
    put(600, 460, 620, 460);
    play_input(play, key(SDL_KEYDOWN, SDLK_UP), quit);  // held across the level change
    ASSERT_TRUE(play_step(play, quit));
    ASSERT_EQ(play.C_Level, 1);
    // Level 1 starts both balls on the bottom row, at (0, 460) and (620, 460).
    play_step(play, quit);
    EXPECT_EQ(where(play.myBall), std::make_pair(0, 455));
    EXPECT_EQ(where(play.myBall2), std::make_pair(620, 455));
    play_step(play, quit);
    EXPECT_EQ(where(play.myBall), std::make_pair(0, 450));
}

TEST_F(PlayRules, QuitRequestAndEscapeEndPlayButAWinInTheSameFrameStillCounts)
{
    for (const SDL_Event& leave : {quit_request(), key(SDL_KEYDOWN, SDLK_ESCAPE)}) {
        SetUp();
        put(600, 460, 620, 460);
        prescore = 4000;
        play_input(play, leave, quit);
        EXPECT_TRUE(quit);
        EXPECT_TRUE(play_step(play, quit));
        EXPECT_EQ(score, 4000);
        EXPECT_EQ(play.C_Level, 1);
    }
    // Escape's release, other keys and mouse events do not end play.
    quit = false;
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    for (const SDL_Event& e : {key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_q), click})
        play_input(play, e, quit);
    EXPECT_FALSE(quit);
}

TEST_F(PlayRules, WinningTheTenthLevelEndsPlayWithoutReadingPastTheTables)
{
    play.C_Level = 9;
    place_balls(play);
    // Level 9's finish (0, 0, 20 x 40) in the top-left corner, one ball above
    // the other.
    put(0, 0, 0, 20);
    prescore = -7;
    score = 40000;
    ASSERT_TRUE(play_step(play, quit));
    EXPECT_EQ(play.C_Level, 10);
    EXPECT_FALSE(level_in_play(play));
    EXPECT_TRUE(quit);
    EXPECT_EQ(score, 39993);
    EXPECT_EQ(prescore, 5000);
    // The balls stay where they won.
    EXPECT_EQ(where(play.myBall), std::make_pair(0, 0));
    EXPECT_EQ(where(play.myBall2), std::make_pair(0, 20));
}

TEST_F(PlayRules, OnlyFramesThatEndWithinTheirBudgetCountDown)
{
    struct frame {
        int elapsed_ms;
        int rest_ms;
        int countdown;
    };
    const frame cases[] = {{0, 10, 1}, {1, 9, 1}, {9, 1, 1}, {10, 0, 0}, {11, 0, 0}, {250, 0, 0}};
    for (const frame& f : cases) {
        prescore = 5000;
        EXPECT_EQ(frame_rest(f.elapsed_ms), f.rest_ms) << f.elapsed_ms;
        EXPECT_EQ(prescore, 5000 - f.countdown) << f.elapsed_ms;
    }
    // No lower bound: the level score goes on below zero.
    prescore = 0;
    frame_rest(3);
    EXPECT_EQ(prescore, -1);
}

}  // namespace
