// The level data pinned by what it produces: the solver's fewest frames per level, and a checksum of each level's first frame as the real game draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SDL.h"

#include "files/picture_file.h"
#include "harness.h"
#include "image_files.h"
#include "shared/globals.h"
#include "winning_script.h"

namespace {

namespace fs = std::filesystem;

// Every other test adapts to whatever the level tables hold: the solver
// searches them and the replays play what it found. These figures do not, so
// a changed wall, start point or finish fails here, naming its level. The
// tables themselves are not repeated: a figure to update after a deliberate
// change is printed by the failing test.
struct level_pin {
    int fewest_frames;          // the solver's fewest frames to win the level
    std::uint64_t first_frame;  // checksum of the level's first frame, see below
};

const level_pin PINS[LEVEL_COUNT] = {
    {308, 0x17d23e04c9db1e81}, {147, 0xf584bc8df21f56d9}, {1392, 0x85d03b35ac8311d5}, {171, 0xd9887e3a6758c905},
    {433, 0x9b48df950ad5ddc5}, {124, 0xa13523ec2e8af895}, {128, 0xa02f7c46219dcb15},  {273, 0x717fdd3b4f2016a5},
    {120, 0x1891eff7e9b9dd3c}, {636, 0xf711c312e5e2b065},
};

// Read from the script the build made with orbiduo-solve (a plain copy of it
// in a sanitizer build), so the search is not run again here.
TEST(LevelPins, TheSolverWinsEachLevelInItsPinnedFewestFrames)
{
    const winning_script script = load_winning_script();
    ASSERT_EQ(script.frames_per_level.size(), static_cast<std::size_t>(LEVEL_COUNT));
    for (int level = 0; level < LEVEL_COUNT; ++level)
        EXPECT_EQ(script.frames_per_level[level], PINS[level].fewest_frames)
            << "level " << level << ": the solver wins it in other than its pinned fewest frames; "
            << "its walls, start points or finish changed";
}

// The first frame is checked as what the level data puts on the screen, not
// as the picture itself: the game is run from a folder whose background, wall
// texture and ball are each one flat colour and which has no fonts (the game
// leaves out what it cannot load). Every pixel of a play frame is then
// background, wall, ball, or the finish's fill, the one colour of its own,
// and the checksum is taken over that classification. So it changes with
// every wall, start point and finish that shows, and not with the artwork,
// the fonts or the score text drawn over the walls at the top.
enum class kind : std::uint8_t { other, wall, finish, ball };

const harness::rgb BACKGROUND = {16, 16, 16}, WALL = {0, 160, 0}, BALL = {255, 255, 0};

// A flat picture in the format its name says, as the game reads only that.
// JPEG keeps a flat colour exactly at quality 100 (each block holds nothing
// but its mean), and the test checks that it came back so.
void write_flat(const fs::path& file, int w, int h, harness::rgb color)
{
    gen::rgb_image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, {color.r, color.g, color.b});
    const bool written = file.extension() == ".bmp" ? gen::write_bmp(file.string(), image)
                                                    : gen::write_jpg(file.string(), image, 100);
    ASSERT_TRUE(written) << file;
    SDL_Surface* back = read_picture(file.c_str(), WIDTH, HEIGHT);
    ASSERT_NE(back, nullptr) << file;
    for (const auto& corner : {std::make_pair(0, 0), std::make_pair(w - 1, h - 1)})
        EXPECT_EQ(harness::pixel(back, corner.first, corner.second), color)
            << file << " does not decode to its flat colour";
    SDL_FreeSurface(back);
}

struct classified {
    std::uint64_t checksum = 14695981039346656037ull;  // FNV-1a over the kinds, row by row
    int count[4] = {0, 0, 0, 0};                       // pixels of each kind
    int pixels(kind k) const { return count[static_cast<int>(k)]; }
    std::set<std::tuple<int, int, int>> finish_colours;
};

classified classify(SDL_Surface* screen)
{
    classified c;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const harness::rgb p = harness::pixel(screen, x, y);
            kind k = kind::finish;
            if (p == BACKGROUND)
                k = kind::other;
            else if (p == WALL)
                k = kind::wall;
            else if (p == BALL)
                k = kind::ball;
            else
                c.finish_colours.insert({p.r, p.g, p.b});
            ++c.count[static_cast<int>(k)];
            c.checksum = (c.checksum ^ static_cast<std::uint8_t>(k)) * 1099511628211ull;
        }
    return c;
}

std::string hex(std::uint64_t checksum)
{
    std::ostringstream out;
    out << "0x" << std::hex << checksum;
    return out.str();
}

class LevelFirstFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orbiduo-flat-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        write_flat(dir / "bg.jpg", WIDTH, HEIGHT, BACKGROUND);
        write_flat(dir / "wall.jpg", WIDTH, HEIGHT, WALL);
        write_flat(dir / "ball.bmp", BALL_WIDTH, BALL_HEIGHT, BALL);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(LevelFirstFrames, ShowTheirPinnedWallsFinishAndBalls)
{
    const winning_script script = load_winning_script();
    harness::options opts;
    opts.real_flip = false;
    harness::reset(opts);
    // One frame late, so that level 0's first frame, like every other's,
    // shows the balls on their start points before they move.
    queue_winning_script(script, script.total_frames, 1);
    harness::queue(script.total_frames + 3, harness::mouse_down(SDL_BUTTON_LEFT));

    // Flip 0 is the title and flip 1 play's first frame. A level's first frame
    // is the one in which the level before it is won: the balls are put on
    // the new level's start points before it is drawn.
    std::vector<classified> first(LEVEL_COUNT);
    std::vector<bool> seen(LEVEL_COUNT, false);
    int level = 0, total = 0;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip != 1 && score == total)
            return;
        if (flip != 1) {
            total = score;
            ++level;
        }
        if (level < LEVEL_COUNT) {
            first[level] = classify(screen);
            seen[level] = true;
        }
    });
    ASSERT_EQ(harness::run_game(dir.string()), 0);

    for (int level = 0; level < LEVEL_COUNT; ++level) {
        ASSERT_TRUE(seen[level]) << "level " << level << ": its first frame was never drawn";
        const classified& c = first[level];
        EXPECT_LE(c.finish_colours.size(), 1u)
            << "level " << level << ": more than one colour besides the flat artwork";
        EXPECT_EQ(hex(c.checksum), hex(PINS[level].first_frame))
            << "level " << level << ": its first frame's walls, finish or balls changed (wall "
            << c.pixels(kind::wall) << " px, finish " << c.pixels(kind::finish) << " px, balls "
            << c.pixels(kind::ball) << " px)";
    }
}

}  // namespace
