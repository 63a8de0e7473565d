// SIGTERM, SIGINT and SIGHUP on each screen and in the pause after a won level: the game shuts down as always and ends by the signal; one it was started with ignored stays ignored.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "rules/play.h"
#include "winning_script.h"

namespace {

using harness::queue;

const int ENDING[] = {SIGTERM, SIGINT, SIGHUP};

const char* name_of_signal(int number)
{
    return number == SIGTERM ? "SIGTERM" : number == SIGINT ? "SIGINT" : "SIGHUP";
}

// Where the test raises the signal: after the title's first flip, after
// play's second, after the end screen's second, or inside the pause after
// level 0 is won.
enum class moment { title, play, end, pause };

struct ending_case {
    moment when;
    int number;
};

const char* name_of(moment m)
{
    switch (m) {
    case moment::title: return "title";
    case moment::play: return "play";
    case moment::end: return "end";
    default: return "pause";
    }
}

void PrintTo(const ending_case& c, std::ostream* out)
{
    *out << name_of(c.when) << " " << name_of_signal(c.number);
}

std::string case_name(const ::testing::TestParamInfo<ending_case>& info)
{
    return std::string(name_of(info.param.when)) + "_" + name_of_signal(info.param.number);
}

std::vector<ending_case> ending_cases()
{
    std::vector<ending_case> cases;
    for (moment m : {moment::title, moment::play, moment::end, moment::pause})
        for (int number : ENDING)
            cases.push_back({m, number});
    return cases;
}

// The calls of an ordinary shutdown: those after the end screen's last flip
// when a click ends it.
std::vector<std::string> ordinary_shutdown()
{
    harness::reset();
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    EXPECT_EQ(harness::run_game(), 0);
    const std::vector<std::string>& calls = harness::calls();
    std::vector<std::string> tail;
    for (auto it = calls.rbegin(); it != calls.rend() && *it != "flip"; ++it)
        tail.insert(tail.begin(), *it);
    return tail;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// Runs the game with the signal raised at the moment; returns only when the
// game did not end by it.
void play_until_signal(const ending_case& c, const winning_script& script)
{
    harness::options opts;
    opts.calls_to_stderr_at_quit = true;
    // A game that reads the signal late, or never, fails soon.
    opts.max_flips = script.frames_per_level[0] + 100;
    harness::reset(opts);
    const auto raise_it = [&] {
        harness::note("signal raised");
        raise(c.number);
    };
    if (c.when == moment::play || c.when == moment::end)
        queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    if (c.when == moment::end)
        queue(2, harness::key_down(SDLK_ESCAPE));
    if (c.when == moment::pause) {
        queue_winning_script(script, script.frames_per_level[0]);
        harness::on_delay([&](Uint32 ms) {
            if (ms == WIN_PAUSE_MS)
                raise_it();
        });
    } else {
        const int at = c.when == moment::title ? 0 : c.when == moment::play ? 2 : 4;
        harness::on_flip([at, &raise_it](int flip, SDL_Surface*) {
            if (flip == at)
                raise_it();
        });
    }
    const int status = harness::run_game();
    std::fprintf(stderr, "the game returned %d\n", status);
}

class EndingSignal : public ::testing::TestWithParam<ending_case> {};

// What follows the signal is the ordinary shutdown, in its order, with no
// pass of any screen between (in the pause, the won level's frame is still
// drawn); and the process ends by the signal.
TEST_P(EndingSignal, ShutsTheGameDownAndEndsItByTheSignal)
{
    const ending_case& c = GetParam();
    const winning_script script = load_winning_script();
    std::string after = "signal raised;";
    if (c.when == moment::pause)
        after += " flip;";
    for (const std::string& call : ordinary_shutdown())
        after += " " + call + ";";
    ASSERT_NE(after.find("SDL_Quit"), std::string::npos) << after;
    EXPECT_EXIT(play_until_signal(c, script), ::testing::KilledBySignal(c.number),
                "harness: calls: .* " + escaped(after) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingSignal, ::testing::ValuesIn(ending_cases()), case_name);

// Started with one of the three ignored (nohup ignores SIGHUP, a script's
// background job SIGINT), the game plays on through it; at its end every
// signal has the action it had before.
TEST(EndingSignals, OneTheGameWasStartedWithIgnoredStaysIgnored)
{
    for (int ignored : ENDING) {
        SCOPED_TRACE(name_of_signal(ignored));
        signal(ignored, SIG_IGN);
        harness::reset();
        queue(1, harness::mouse_down(SDL_BUTTON_LEFT));
        queue(3, harness::key_down(SDLK_ESCAPE));
        queue(5, harness::mouse_down(SDL_BUTTON_LEFT));
        harness::on_flip([&](int flip, SDL_Surface*) {
            if (flip == 0 || flip == 2 || flip == 4)
                raise(ignored);
        });
        EXPECT_EQ(harness::run_game(), 0);
        EXPECT_EQ(harness::flips(), 6);
        for (int number : ENDING) {
            struct sigaction now = {};
            sigaction(number, nullptr, &now);
            EXPECT_EQ(now.sa_handler, number == ignored ? SIG_IGN : SIG_DFL) << name_of_signal(number);
        }
        signal(ignored, SIG_DFL);
    }
}

}  // namespace
