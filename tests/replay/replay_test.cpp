// The whole game replayed through the real entry function: the solver's winning input, level by level, to the end screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "shared/globals.h"
#include "winning_script.h"

namespace {

const SDL_Color TEXTCOLOR = harness::text_colour(TEXT_COLOUR);

// Whether the ball picture is drawn with its top-left corner at (x, y). The
// score lines are drawn after the balls and may cover part of one.
bool ball_at(SDL_Surface* screen, SDL_Surface* ball_picture, int x, int y)
{
    const harness::rgb key = harness::pixel_of(KEY_COLOUR);
    const harness::rgb text = {TEXTCOLOR.r, TEXTCOLOR.g, TEXTCOLOR.b};
    int shown = 0;
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col) {
            const harness::rgb want = harness::pixel(ball_picture, col, row);
            if (want == key)
                continue;
            const harness::rgb seen = harness::pixel(screen, x + col, y + row);
            if (seen == want)
                ++shown;
            else if (seen != text)
                return false;
        }
    return shown >= 316 / 2;
}

struct win_seen {
    int flip;
    int score;
    bool level_score_5000;  // "level score : 5000" drawn in that frame
    bool score_line;        // "score : <total>" drawn in that frame
    bool balls_placed;      // both balls on the next level's start points
};

class Replay : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = load_winning_script();
        ASSERT_FALSE(script.events.empty());
        ASSERT_GT(script.total_frames, script.events.back().frame);
        ball_picture = SDL_LoadBMP(ORBIDUO_GAME_DIR "/ball.bmp");
        ASSERT_NE(ball_picture, nullptr);
    }
    void TearDown() override { SDL_FreeSurface(ball_picture); }

    // Plays the script, noting every frame in which the total changes.
    int play(const harness::options& opts, std::vector<win_seen>& wins, int& end_score_shown)
    {
        harness::reset(opts);
        // Leave the solver's last frame and a few more for the end screen.
        const int end_pass = script.total_frames + 40;
        queue_winning_script(script, script.total_frames);
        harness::queue(end_pass, harness::mouse_down(SDL_BUTTON_LEFT));
        int total = 0;
        int level = 0;
        harness::on_flip([&](int flip, SDL_Surface* screen) {
            if (score != total) {
                total = score;
                ++level;
                win_seen w{flip, score, false, false, false};
                w.level_score_5000 = prescore == 5000 &&
                                     harness::shows_text(screen, "b.ttf", 36, "level score : 5000", TEXTCOLOR, 25);
                w.score_line =
                    harness::shows_text(screen, "b.ttf", 36, "score : " + std::to_string(score), TEXTCOLOR, 0);
                w.balls_placed =
                    level == 10 || (ball_at(screen, ball_picture, start_pos[level].x, start_pos[level].y) &&
                                    ball_at(screen, ball_picture, start_pos[level].x2, start_pos[level].y2));
                wins.push_back(w);
            }
            if (flip == end_pass - 1)
                end_score_shown =
                    harness::shows_text(screen, "b.ttf", 36, std::to_string(score), TEXTCOLOR, 175) ? score : -1;
        });
        return harness::run_game();
    }

    winning_script script;
    SDL_Surface* ball_picture = nullptr;
};

TEST_F(Replay, TheSolversInputWinsAllTenLevelsForItsScore)
{
    harness::options opts;
    opts.flip_cost_ms = 1;  // every frame ends within its budget
    std::vector<win_seen> wins;
    int end_score_shown = 0;
    ASSERT_EQ(play(opts, wins, end_score_shown), 0);

    ASSERT_EQ(wins.size(), 10u);
    const int want = script.expected_score;
    EXPECT_EQ(score, want);
    EXPECT_EQ(end_score_shown, want);
    // The tenth level is won in the last frame the solver counted; play frame
    // f is flip f + 1, after the title's one.
    EXPECT_EQ(wins.back().flip, script.total_frames);
    for (size_t i = 0; i < wins.size(); ++i) {
        SCOPED_TRACE("win of level " + std::to_string(i));
        EXPECT_TRUE(wins[i].level_score_5000);
        EXPECT_TRUE(wins[i].score_line);
        EXPECT_TRUE(wins[i].balls_placed);
    }
    // Each won level paused for 200 ms, inside its frame.
    int pauses = 0;
    for (Uint32 d : harness::delays())
        pauses += d == 200;
    EXPECT_EQ(pauses, 10);
}

TEST_F(Replay, FramesThatUseTheirWholeBudgetNeverCountDown)
{
    for (Uint32 cost : {10u, 25u}) {
        harness::options opts;
        opts.flip_cost_ms = cost;
        opts.real_flip = false;
        std::vector<win_seen> wins;
        int end_score_shown = 0;
        ASSERT_EQ(play(opts, wins, end_score_shown), 0);
        ASSERT_EQ(wins.size(), 10u) << cost;
        EXPECT_EQ(score, 50000) << cost;
        EXPECT_EQ(end_score_shown, 50000) << cost;
        // Nothing sleeps but the pauses after the wins.
        for (Uint32 d : harness::delays())
            EXPECT_EQ(d, 200u);
    }
}

TEST_F(Replay, ALateWinLowersTheTotalAndEscapeKeepsWhatWasWon)
{
    // The same input, 5100 frames late: level 0 is won after more than 5000
    // counted frames, level 1 in its usual time, and Escape comes in the
    // middle of level 2.
    const std::vector<int>& frames = script.frames_per_level;
    const int late = 5100;
    const int level0_score = 5000 - (late + frames[0] - 1);
    const int total = level0_score + 5000 - (frames[1] - 1);
    ASSERT_LT(level0_score, 0);
    const int escape_frame = late + frames[0] + frames[1] + frames[2] / 2;

    harness::options opts;
    opts.real_flip = false;
    harness::reset(opts);
    queue_winning_script(script, escape_frame - late, late);
    harness::queue(escape_frame + 1, harness::key_down(SDLK_ESCAPE));
    const int end_pass = escape_frame + 4;
    harness::queue(end_pass, harness::mouse_down(SDL_BUTTON_LEFT));

    bool negative_level_score = false, negative_total = false, end_total = false;
    int first_end_flip = -1;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        // Play frame f is flip f + 1; level 0 is won in play frame
        // late + frames[0] - 1, and the frame before it shows the level score
        // before its own count.
        if (flip == late + frames[0] - 1)
            negative_level_score = harness::shows_text(
                screen, "b.ttf", 36, "level score : " + std::to_string(level0_score + 1), TEXTCOLOR, 25);
        if (flip == late + frames[0])
            negative_total =
                harness::shows_text(screen, "b.ttf", 36, "score : " + std::to_string(level0_score), TEXTCOLOR, 0);
        if (flip == end_pass - 1)
            end_total = harness::shows_text(screen, "b.ttf", 36, std::to_string(total), TEXTCOLOR, 175);
        if (flip >= escape_frame && first_end_flip < 0 &&
            harness::shows_text(screen, "b.ttf", 36, "Your score:", TEXTCOLOR, 150))
            first_end_flip = flip;
    });
    ASSERT_EQ(harness::run_game(), 0);
    EXPECT_TRUE(negative_level_score);
    EXPECT_TRUE(negative_total);
    EXPECT_EQ(score, total);
    EXPECT_TRUE(end_total);
    // The frame with Escape (flip escape_frame + 1) is played to its end, and
    // no frame after it.
    EXPECT_EQ(first_end_flip, escape_frame + 2);
}

}  // namespace
