// The way the game presents its picture, for each case the choice tells apart, and the facts it is chosen from.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/presenter_choice.h"

namespace {

struct choice_case {
    const char* name;
    presenter_facts facts;
    presenter want;
};

void PrintTo(const choice_case& c, std::ostream* out) { *out << c.name; }

presenter_facts facts(const char* driver, bool gpu, bool big, bool user_renderer = false, bool user_sdl12 = false)
{
    presenter_facts f;
    f.video_driver = driver;
    f.gpu = gpu;
    f.screen_is_picture = !big;
    f.user_renderer = user_renderer;
    f.user_sdl12compat = user_sdl12;
    return f;
}

class PresenterChoice : public ::testing::TestWithParam<choice_case> {};

TEST_P(PresenterChoice, FollowsTheDisplayTheGpuAndTheUser)
{
    const choice_case& c = GetParam();
    const presenter got = choose_presenter(c.facts);
    EXPECT_EQ(got, c.want) << "got " << presenter_name(got) << ", want " << presenter_name(c.want);
}

// driver, GPU node, a screen larger than the picture, the user's renderer
// setting, an SDL12COMPAT_ setting of the user's.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresenterChoice,
    ::testing::Values(
        choice_case{"x11_no_gpu_640x480", facts("x11", false, false), presenter::software_renderer},
        choice_case{"x11_no_gpu_larger", facts("x11", false, true), presenter::game_scales},
        choice_case{"x11_gpu_640x480", facts("x11", true, false), presenter::sdl_defaults},
        choice_case{"x11_gpu_larger", facts("x11", true, true), presenter::sdl_defaults},
        choice_case{"x11_no_gpu_larger_user_renderer", facts("x11", false, true, true),
                    presenter::as_the_user_set},
        choice_case{"x11_gpu_user_renderer", facts("x11", true, true, true), presenter::as_the_user_set},
        choice_case{"x11_no_gpu_larger_user_sdl12compat", facts("x11", false, true, false, true),
                    presenter::software_renderer},
        choice_case{"wayland_no_gpu_640x480", facts("wayland", false, false), presenter::sdl_defaults},
        choice_case{"wayland_no_gpu_larger", facts("wayland", false, true), presenter::compositor_scales},
        choice_case{"wayland_gpu_larger", facts("wayland", true, true), presenter::sdl_defaults},
        choice_case{"wayland_no_gpu_larger_user_renderer", facts("wayland", false, true, true),
                    presenter::as_the_user_set},
        choice_case{"wayland_no_gpu_larger_user_sdl12compat", facts("wayland", false, true, false, true),
                    presenter::sdl_defaults},
        choice_case{"dummy", facts("dummy", false, false), presenter::sdl_defaults},
        choice_case{"offscreen_larger", facts("offscreen", false, true), presenter::sdl_defaults},
        choice_case{"kmsdrm_no_gpu_larger", facts("kmsdrm", false, true), presenter::sdl_defaults},
        choice_case{"dummy_user_renderer", facts("dummy", false, false, true), presenter::as_the_user_set}),
    [](const ::testing::TestParamInfo<choice_case>& info) { return std::string(info.param.name); });

// The mode whose window the compositor scales: the picture's own size where
// SDL keeps its proportions, else the screen's proportions around it.
TEST(CompositorMode, KeepsThePicturesProportionsOnEveryScreen)
{
    struct mode_case {
        int screen_w, screen_h;
        bool sdl_keeps;
        int want_w, want_h;
    };
    for (const mode_case& c : {mode_case{3840, 2160, true, 640, 480}, mode_case{1920, 1080, true, 640, 480},
                               mode_case{3840, 2160, false, 853, 480}, mode_case{1920, 1080, false, 853, 480},
                               mode_case{1366, 768, false, 854, 480}, mode_case{1280, 800, false, 768, 480},
                               mode_case{1280, 1024, false, 640, 512}, mode_case{1024, 768, false, 640, 480}}) {
        const mode_size got = mode_for_the_compositor(c.screen_w, c.screen_h, 640, 480, c.sdl_keeps);
        EXPECT_EQ(got.w, c.want_w) << c.screen_w << "x" << c.screen_h << (c.sdl_keeps ? " kept" : " stretched");
        EXPECT_EQ(got.h, c.want_h) << c.screen_w << "x" << c.screen_h << (c.sdl_keeps ? " kept" : " stretched");
    }
}

// A GPU counts only as a render node the game can open: a card node alone, a
// node it cannot open (here a folder in its place) and no folder at all do
// not.
TEST(RenderNode, CountsOnlyANodeThatOpens)
{
    char made[] = "/tmp/orbiduo-dri-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string folder = made;
    EXPECT_FALSE(render_node_in(folder.c_str())) << "an empty folder";
    const int card = open((folder + "/card0").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(card, 0);
    close(card);
    EXPECT_FALSE(render_node_in(folder.c_str())) << "a card node alone";
    ASSERT_EQ(mkdir((folder + "/renderD128").c_str(), 0700), 0);
    EXPECT_FALSE(render_node_in(folder.c_str())) << "a node that does not open";
    const int node = open((folder + "/renderD129").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(node, 0);
    close(node);
    EXPECT_TRUE(render_node_in(folder.c_str())) << "a node that opens";
    EXPECT_FALSE(render_node_in((folder + "/none").c_str())) << "no folder";
    unlink((folder + "/renderD129").c_str());
    rmdir((folder + "/renderD128").c_str());
    unlink((folder + "/card0").c_str());
    rmdir(folder.c_str());
}

}  // namespace
