// The whole game solved: every level winnable, its script replayed through the play rules in exactly its frames, plain searches agreeing on four levels, and the outline left over in play.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "rules/collision.h"
#include "rules/play.h"
#include "rules_fixtures.h"
#include "solver.h"
#include "solver_checks.h"

namespace {

using P = std::pair<int, int>;

// Plays a script through the play rules from the play set-up, at full speed:
// the frames per level it takes, and the total score at the end.
struct replay_result {
    std::vector<int> frames;  // per level won
    int total_frames = 0;
    int score = 0;
    bool quit = false;
};

replay_result replay(const std::vector<script_event>& events, int max_frames)
{
    set_up_play();
    play_state play;
    place_balls(play);
    replay_result r;
    std::size_t next = 0;
    int level_start = 0;
    for (int f = 0; f < max_frames && !r.quit; ++f) {
        while (next < events.size() && events[next].frame == f)
            play_input(play, event_of(events[next++]), r.quit);
        const bool won = play_step(play, r.quit);
        // The pause after a win makes its frame late: it does not count down.
        frame_rest(won ? static_cast<int>(WIN_PAUSE_MS) : 0);
        if (won) {
            r.frames.push_back(f + 1 - level_start);
            level_start = f + 1;
        }
        r.total_frames = f + 1;
    }
    r.score = score;
    return r;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole game, solved once: this one test carries the expensive search.
TEST(Solver, WinsEveryLevelAndItsScriptReplaysInExactlyThoseFrames)
{
    const game_solution game = solve_game();
    ASSERT_TRUE(game.all_won);
    ASSERT_EQ(game.levels.size(), 10u);
    int sum = 0, best = 0;
    for (const level_solution& level : game.levels) {
        SCOPED_TRACE(testing::Message() << "level " << level.level);
        EXPECT_TRUE(level.won);
        EXPECT_GE(level.frames, 1);
        ASSERT_EQ(level.velocities.size(), static_cast<std::size_t>(level.frames));
        for (const frame_velocity& v : level.velocities) {
            EXPECT_TRUE(v.xVel == -5 || v.xVel == 0 || v.xVel == 5);
            EXPECT_TRUE(v.yVel == -5 || v.yVel == 0 || v.yVel == 5);
        }
        sum += level.frames;
        best += 5000 - (level.frames - 1);
    }
    EXPECT_EQ(game.total_frames, sum);
    EXPECT_EQ(game.best_score, best);
    EXPECT_EQ(game.best_score, 50000 - (sum - 10));
    // Level 3's worked example (130 frames up and left, 60 right, 7 down)
    // wins it; the fewest frames can be no more.
    EXPECT_LE(game.levels[3].frames, 130 + 60 + 7);

    const std::vector<script_event> events = script_for(game);
    ASSERT_FALSE(events.empty());
    const std::vector<frame_velocity> given = velocities_of(events, sum);
    const std::vector<frame_velocity> wanted = all_velocities(game);
    ASSERT_EQ(given.size(), wanted.size());
    for (std::size_t f = 0; f < given.size(); ++f) {
        ASSERT_EQ(given[f].xVel, wanted[f].xVel) << "frame " << f;
        ASSERT_EQ(given[f].yVel, wanted[f].yVel) << "frame " << f;
    }
    for (const script_event& e : events) {
        const SDL_Event ev = to_sdl_event(e);
        const SDL_Event mine = event_of(e);
        EXPECT_EQ(ev.type, mine.type);
        EXPECT_EQ(ev.key.keysym.sym, mine.key.keysym.sym);
    }

    // Through the play rules: every level won in the solver's frames, play
    // over after the last, and the total it promised.
    const replay_result r = replay(events, sum + 100);
    ASSERT_EQ(r.frames.size(), 10u);
    for (int level = 0; level < 10; ++level)
        EXPECT_EQ(r.frames[level], game.levels[level].frames) << "level " << level;
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.total_frames, sum);
    EXPECT_EQ(r.score, game.best_score);

    // The build made the same script and table with orbiduo-solve.
#ifdef ORBIDUO_WINNING_SCRIPT
    EXPECT_TRUE(same_events(load_script(ORBIDUO_WINNING_SCRIPT), events));
    std::ostringstream table;
    write_table(table, game);
    EXPECT_EQ(read_file(ORBIDUO_SOLVER_TABLE), table.str());
#endif
}

// An independent proof of the fewest frames: breadth-first search through
// play frames, keeping only positions from which each ball alone (walls and
// screen, no other ball) could still reach the finish within the frames the
// solver found. The other ball can only hold a ball back, which standing
// still does too, so nothing that could win in time is dropped.
class PlainSearch : public ::testing::TestWithParam<int> {
protected:
    static constexpr int COLUMNS = 125, ROWS = 93;  // x 0..620, y 0..460 in steps of 5

    static int index(int x, int y) { return x / 5 * ROWS + y / 5; }

    // One play state per velocity, steered by key events.
    static std::vector<play_state> steered()
    {
        std::vector<play_state> plays(9);
        const SDLKey xs[3] = {SDLK_LEFT, SDLK_UNKNOWN, SDLK_RIGHT};
        const SDLKey ys[3] = {SDLK_UP, SDLK_UNKNOWN, SDLK_DOWN};
        for (int a = 0; a < 9; ++a) {
            bool quit = false;
            play_input(plays[a], key(SDL_KEYDOWN, xs[a % 3]), quit);
            play_input(plays[a], key(SDL_KEYDOWN, ys[a / 3]), quit);
        }
        return plays;
    }

    // The fewest frames one ball alone needs from each place to the finish.
    static std::vector<int> alone(int level)
    {
        std::vector<BALL> balls;
        for (play_state& p : steered())
            balls.push_back(p.myBall);
        const std::vector<SDL_Rect> nobody;
        std::vector<std::vector<int>> into(COLUMNS * ROWS);
        std::vector<int> frames(COLUMNS * ROWS, 1 << 20), queue;
        for (int x = 0; x <= 620; x += 5)
            for (int y = 0; y <= 460; y += 5) {
                for (BALL& b : balls) {
                    b.replace(x, y);
                    b.move(levels[level], nobody);
                    const P to = where(b);
                    into[index(to.first, to.second)].push_back(index(x, y));
                }
                BALL probe(x, y);
                if (check_collision(probe.call_c_boxes(), finish[level])) {
                    frames[index(x, y)] = 0;
                    queue.push_back(index(x, y));
                }
            }
        for (std::size_t head = 0; head < queue.size(); ++head)
            for (int from : into[queue[head]])
                if (frames[from] > frames[queue[head]] + 1) {
                    frames[from] = frames[queue[head]] + 1;
                    queue.push_back(from);
                }
        return frames;
    }
};

TEST_P(PlainSearch, FindsNoFasterWinThanTheSolver)
{
    set_up_play();
    const int level = GetParam();
    // myBall2's outline in the first frame: where the play set-up built it.
    const level_solution s = solve_level(level, play_state().myBall2.call_c_boxes());
    ASSERT_TRUE(s.won);
    const std::vector<int> d = alone(level);
    std::vector<play_state> plays = steered();

    const position& start = start_pos[level];
    std::set<std::tuple<int, int, int, int>> seen;
    std::vector<std::tuple<int, int, int, int>> layer = {{start.x, start.y, start.x2, start.y2}};
    int won_at = 0;
    for (int g = 1; g <= s.frames && won_at == 0 && !layer.empty(); ++g) {
        std::vector<std::tuple<int, int, int, int>> next;
        for (const auto& [x1, y1, x2, y2] : layer)
            for (play_state& p : plays) {
                p.C_Level = level;
                p.myBall2.replace(g == 1 ? WIDTH - BALL_WIDTH : x2, g == 1 ? 0 : y2);
                p.myBall2.shift_c_boxes();
                p.myBall.replace(x1, y1);
                p.myBall2.replace(x2, y2);
                bool quit = false;
                if (play_step(p, quit)) {
                    won_at = g;
                    continue;
                }
                const P a = where(p.myBall), b = where(p.myBall2);
                const int left = s.frames - g;
                if (d[index(a.first, a.second)] > left || d[index(b.first, b.second)] > left)
                    continue;
                if (seen.insert({a.first, a.second, b.first, b.second}).second)
                    next.push_back({a.first, a.second, b.first, b.second});
            }
        layer.swap(next);
    }
    EXPECT_EQ(won_at, s.frames);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlainSearch, ::testing::Values(1, 5, 8, 9));

// Level 9 after myBall2 won level 8 in the bottom-right corner, right where
// myBall starts level 9: that outline holds myBall in the first frame, and
// the solver's answer for it plays out so through the play rules.
TEST(Solver, SearchesTheFirstFrameAgainstTheOutlineLeftOver)
{
    set_up_play();
    BALL left_over(WIDTH - BALL_WIDTH, HEIGHT - BALL_HEIGHT);
    const level_solution held = solve_level(9, left_over.call_c_boxes());
    const level_solution free = solve_level(9, {});
    const level_solution any = solve_level_any_outline(9);
    ASSERT_TRUE(held.won && free.won && any.won);
    EXPECT_LE(any.frames, held.frames);
    EXPECT_LE(any.frames, free.frames);

    // With the outline where ball 2 won level 8, and with it out of the way.
    EXPECT_EQ(play_out(9, held, {WIDTH - BALL_WIDTH, HEIGHT - BALL_HEIGHT}), held.frames);
    EXPECT_EQ(play_out(9, free, {-100, -100}), free.frames);
}

}  // namespace
