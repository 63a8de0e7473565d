// The game asks sdl12-compat for nearest-pixel scaling unless the user already chose a method.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "harness.h"

namespace {

struct scale_case {
    const char* name;
    const char* before;  // the variable as the user left it; null when unset
    const char* after;   // what SDL finds once the game has started
};

void PrintTo(const scale_case& c, std::ostream* out) { *out << c.name; }

class ScaleMethod : public ::testing::TestWithParam<scale_case> {};

TEST_P(ScaleMethod, IsNearestUnlessTheUserChose)
{
    const scale_case& c = GetParam();
    if (c.before == nullptr)
        unsetenv("SDL12COMPAT_SCALE_METHOD");
    else
        setenv("SDL12COMPAT_SCALE_METHOD", c.before, 1);

    // Read when SDL opens the screen, which is when it is chosen.
    std::string seen = "(not read)";
    harness::reset();
    harness::on_flip([&](int flip, SDL_Surface*) {
        if (flip == 0) {
            const char* value = std::getenv("SDL12COMPAT_SCALE_METHOD");
            seen = value != nullptr ? value : "(unset)";
        }
    });
    harness::queue(0, harness::key_down(SDLK_ESCAPE));  // straight to the end screen
    harness::queue(1, harness::mouse_down(SDL_BUTTON_LEFT));
    ASSERT_EQ(harness::run_game(), 0);
    EXPECT_EQ(seen, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    UserOrGame, ScaleMethod,
    ::testing::Values(scale_case{"unset", nullptr, "nearest"}, scale_case{"linear_kept", "linear", "linear"},
                      scale_case{"nearest_kept", "nearest", "nearest"}, scale_case{"empty_kept", "", ""}),
    [](const ::testing::TestParamInfo<scale_case>& info) { return std::string(info.param.name); });

}  // namespace
