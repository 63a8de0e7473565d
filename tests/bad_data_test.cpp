// Spoiled data files, no sound device and floods of input: the game leaves out what it cannot load, warns once and plays on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "spoiled_file.h"

#include "globals.h"
#include "picture_file.h"

namespace {

namespace fs = std::filesystem;
using harness::queue;

const char* const DATA_FILES[] = {"ball.bmp", "wall.jpg", "bg.jpg",  "CRACKMAN.ttf",
                                  "b.ttf",    "music.wav", "end.wav"};
const SDL_Color TEXTCOLOR = {50, 80, 255, 0};
const SDL_Color TEXTCOLOR2 = {50, 250, 255, 0};

// A fresh copy of the game folder in a temporary directory.
class game_copy {
public:
    game_copy()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orbiduo-bad-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        for (const auto& entry : fs::directory_iterator(ORBIDUO_GAME_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    ~game_copy()
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// What a run of the game showed: its status, its stderr and the call log.
struct run_result {
    int status = -1;
    std::string err;
    std::vector<std::string> calls;

    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("orbiduo:", 0) == 0)
                out.push_back(line);
        return out;
    }
    bool logged(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int count(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind(prefix, 0) == 0;
        }));
    }
    // The n-th logged call that starts with prefix, or "" when there is none.
    std::string nth(const std::string& prefix, int n) const
    {
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0 && n-- == 0)
                return c;
        return "";
    }
    // Which of the seven data files the game holds, read from what it
    // releases at shutdown and what it hands the mixer.
    bool holds(const std::string& file) const
    {
        if (file == "ball.bmp")
            return logged("SDL_FreeSurface ball");
        if (file == "wall.jpg")
            return logged("SDL_FreeSurface wall_text");
        if (file == "bg.jpg")
            return logged("SDL_FreeSurface bg");
        // Shutdown closes font, then font2: the last two closes logged.
        const int closes = count("TTF_CloseFont");
        if (file == "CRACKMAN.ttf")
            return nth("TTF_CloseFont", closes - 2) == "TTF_CloseFont";
        if (file == "b.ttf")
            return nth("TTF_CloseFont", closes - 1) == "TTF_CloseFont";
        if (file == "music.wav")
            return nth("Mix_PlayMusic", 0) == "Mix_PlayMusic looping";
        if (file == "end.wav")
            return nth("Mix_PlayMusic", 1) == "Mix_PlayMusic looping";
        return false;
    }
    // Flips of the title screen, of play and of the end screen, told apart
    // by the two Mix_PlayMusic calls that open play and the end screen.
    std::vector<int> passes() const
    {
        std::vector<int> out(1, 0);
        for (const std::string& c : calls) {
            if (c.rfind("Mix_PlayMusic", 0) == 0)
                out.push_back(0);
            else if (c == "flip")
                ++out.back();
        }
        return out;
    }
};

// Runs the game in dir with stderr going to a file, and gives back what it
// wrote there as well.
run_result run_capturing(const fs::path& dir)
{
    const fs::path cwd = fs::current_path();
    const std::string err_path = (fs::temp_directory_path() / "orbiduo-stderr-XXXXXX").string();
    std::string pattern = err_path;
    const int file = mkstemp(pattern.data());
    EXPECT_GE(file, 0);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file, 2);
    close(file);

    run_result r;
    r.status = harness::run_game(dir.string());

    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fs::current_path(cwd);
    const bytes err = read_file(pattern);
    r.err.assign(err.begin(), err.end());
    fs::remove(pattern);
    r.calls = harness::calls();
    std::fputs(r.err.c_str(), stderr);  // shown in the test's log
    return r;
}

// Where whole balls are drawn on the screen, found by the opaque pixels of the
// good ball picture.
class ball_finder {
public:
    // With red and blue traded, for a picture the loader reads so.
    explicit ball_finder(bool red_blue_swapped = false) : swapped_(red_blue_swapped) {}
    std::vector<std::pair<int, int>> find(SDL_Surface* screen)
    {
        if (pixels_.empty())
            learn();
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y + BALL_HEIGHT <= screen->h; ++y)
            for (int x = 0; x + BALL_WIDTH <= screen->w; ++x)
                if (matches(screen, x, y))
                    found.emplace_back(x, y);
        return found;
    }

private:
    struct dot {
        int dx, dy;
        harness::rgb c;
    };
    std::vector<dot> pixels_;
    bool swapped_;

    void learn()
    {
        SDL_Surface* picture = SDL_LoadBMP(good("ball.bmp").c_str());
        ASSERT_NE(picture, nullptr);
        const harness::rgb key = {0, 255, 255};
        for (int dy = 0; dy < picture->h; ++dy)
            for (int dx = 0; dx < picture->w; ++dx) {
                const harness::rgb c = harness::pixel(picture, dx, dy);
                if (c != key)
                    pixels_.push_back({dx, dy, swapped_ ? harness::rgb{c.b, c.g, c.r} : c});
            }
        SDL_FreeSurface(picture);
        // The middle first: most places fail at once.
        const auto off_middle = [](const dot& d) { return std::abs(d.dx - 10) + std::abs(d.dy - 10); };
        std::sort(pixels_.begin(), pixels_.end(),
                  [&](const dot& a, const dot& b) { return off_middle(a) < off_middle(b); });
    }
    // The score lines are drawn over the balls: a pixel in their colour is
    // the ball under a letter, as long as most of the ball shows.
    bool matches(SDL_Surface* screen, int x, int y) const
    {
        const harness::rgb text = {TEXTCOLOR.r, TEXTCOLOR.g, TEXTCOLOR.b};
        std::size_t hidden = 0;
        for (const dot& d : pixels_) {
            const harness::rgb c = harness::pixel(screen, x + d.dx, y + d.dy);
            if (c == text)
                ++hidden;
            else if (c != d.c)
                return false;
        }
        return hidden * 2 < pixels_.size();
    }
};

using places = std::vector<std::pair<int, int>>;

std::string show(const places& p)
{
    std::string out;
    for (const auto& xy : p)
        out += "(" + std::to_string(xy.first) + ", " + std::to_string(xy.second) + ") ";
    return out.empty() ? "none" : out;
}

// A hang inside a library call makes no flips, so the harness cannot catch
// it; this ends the case with a message instead.
extern "C" void on_watchdog(int)
{
    const char text[] = "bad_data_test: the game hung\n";
    (void)!write(1, text, sizeof text - 1);
    std::_Exit(97);
}

class watched : public ::testing::Test {
protected:
    explicit watched(unsigned limit_s = 120) : limit_s_(limit_s) {}
    void SetUp() override
    {
        std::signal(SIGALRM, on_watchdog);
        alarm(limit_s_ * ORBIDUO_TIME_SCALE);  // stretched under an emulator
    }
    void TearDown() override { alarm(0); }

private:
    unsigned limit_s_;
};

// The most resident memory this process has held, in MB: each case runs in a
// process of its own.
long peak_memory_mb()
{
    rusage use = {};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024;
}

// One spoiled file and what the libraries really make of it.
struct bad_case {
    const char* file;
    spoil how;
    bool loads;          // the library still takes the file
    const char* reason;  // part of the warning line when it does not
};

void PrintTo(const bad_case& c, std::ostream* out) { *out << c.file << " " << name_of(c.how); }

std::vector<bad_case> bad_cases()
{
    const char* const missing = "No such file or directory";
    const char* const not_bmp = "it is not a BMP picture";
    const char* const not_jpeg = "it is not a JPEG picture";
    const char* const not_a_font = "it is not a TrueType or OpenType font";
    const char* const unreadable_font = "Couldn't load font file";
    const char* const not_wave = "it is not a WAV file";
    std::vector<bad_case> cases = {
        {"ball.bmp", spoil::missing, false, missing},
        {"ball.bmp", spoil::empty, false, "it is empty"},
        {"ball.bmp", spoil::random_bytes, false, not_bmp},
        {"ball.bmp", spoil::third, false, "Error reading from datastream"},
        {"ball.bmp", spoil::bmp_bad_depth, false, "Unknown pixel format"},
        {"ball.bmp", spoil::bmp_huge_size, false, "it claims to be 2147483647x2147483647 pixels"},
        {"ball.bmp", spoil::bmp_header_size, true, ""},  // the loader skips what it does not know
        {"ball.bmp", spoil::bmp_pixels_past_end, false, "Error reading from datastream"},
        {"ball.bmp", spoil::jpeg_16000_square, false, "it is a JPEG picture, not a BMP picture"},
        {"wall.jpg", spoil::missing, false, missing},
        {"wall.jpg", spoil::empty, false, "it is empty"},
        {"wall.jpg", spoil::random_bytes, false, not_jpeg},
        {"wall.jpg", spoil::third, true, ""},  // decoded as far as it goes
        {"bg.jpg", spoil::missing, false, missing},
        {"bg.jpg", spoil::empty, false, "it is empty"},
        {"bg.jpg", spoil::random_bytes, false, not_jpeg},
        {"bg.jpg", spoil::third, true, ""},
        {"CRACKMAN.ttf", spoil::missing, false, missing},
        {"CRACKMAN.ttf", spoil::empty, false, "it is empty"},
        {"CRACKMAN.ttf", spoil::random_bytes, false, not_a_font},
        {"CRACKMAN.ttf", spoil::third, false, unreadable_font},
        // The installed game's fonts are links to the font packages' files.
        {"CRACKMAN.ttf", spoil::link_to_the_good_file, true, ""},
        {"b.ttf", spoil::missing, false, missing},
        {"b.ttf", spoil::empty, false, "it is empty"},
        {"b.ttf", spoil::random_bytes, false, not_a_font},
        // The tables it opens with come first, so it opens, but every glyph
        // it draws is blank.
        {"b.ttf", spoil::third, false, "its glyphs draw nothing"},
        {"b.ttf", spoil::link_to_the_good_file, true, ""},
        {"b.ttf", spoil::png_huge_gama, false, "it is a PNG picture, not a TrueType or OpenType font"},
    };
    for (const char* music : {"music.wav", "end.wav"}) {
        const std::vector<bad_case> rows = {
            {music, spoil::missing, false, missing},
            {music, spoil::empty, false, "it is empty"},
            {music, spoil::random_bytes, false, not_wave},
            {music, spoil::third, true, ""},  // the samples that are there play
            {music, spoil::wav_float, false, "Unknown WAVE data format"},
            {music, spoil::wav_junk_first, false, "a \"JUNK\" chunk comes before \"fmt \""},
            {music, spoil::wav_list_first, true, ""},
            {music, spoil::wav_data_past_end, true, ""},
            {music, spoil::wav_huge_data, false, "claims 2 GB or more"},
            {music, spoil::wav_no_data, false, "it ends before its \"data\" chunk"},
            {music, spoil::wav_list_past_end, false, "it ends before its \"data\" chunk"},
            {music, spoil::directory, false, "it is a directory"},
            // Read from, it would never end.
            {music, spoil::link_to_dev_zero, false, "it is a character device"},
        };
        cases.insert(cases.end(), rows.begin(), rows.end());
    }
    // Files of other formats, named as pictures: each is read only as the
    // format its name says, so none reaches the loader that fails on it.
    for (const char* picture : {"ball.bmp", "wall.jpg", "bg.jpg"}) {
        const bool bmp = picture == std::string("ball.bmp");
        const std::vector<bad_case> rows = {
            {picture, spoil::gif_zero_width, false, bmp ? "it is a GIF picture, not a BMP picture"
                                                        : "it is a GIF picture, not a JPEG picture"},
            {picture, spoil::xpm_undefined_pixel, false,
             bmp ? "it is an XPM picture, not a BMP picture" : "it is an XPM picture, not a JPEG picture"},
            {picture, spoil::png_huge_gama, false,
             bmp ? "it is a PNG picture, not a BMP picture" : "it is a PNG picture, not a JPEG picture"},
        };
        cases.insert(cases.end(), rows.begin(), rows.end());
    }
    const std::string limit = std::to_string(PICTURE_SIDE_LIMIT);
    static const std::string too_large =
        "it claims to be 16000x16000 pixels, more than the " + limit + "x" + limit;
    static const std::string one_more = "it claims to be " + std::to_string(PICTURE_SIDE_LIMIT + 1) +
                                        "x" + limit + " pixels, more than the " + limit + "x" + limit;
    for (const char* picture : {"wall.jpg", "bg.jpg"})
        cases.push_back({picture, spoil::jpeg_16000_square, false, too_large.c_str()});
    static const std::string too_many_scans =
        "its pixels come in more than " + std::to_string(JPEG_SCAN_LIMIT) + " scans";
    for (const char* picture : {"wall.jpg", "bg.jpg"})
        cases.push_back({picture, spoil::jpeg_with_100000_scans, false, too_many_scans.c_str()});
    cases.push_back({"bg.jpg", spoil::jpeg_at_the_scan_limit, true, ""});
    cases.push_back({"bg.jpg", spoil::jpeg_at_the_size_limit, true, ""});
    cases.push_back({"bg.jpg", spoil::jpeg_past_the_size_limit, false, one_more.c_str()});
    // Opened the plain way, a named pipe blocks the game until a writer comes.
    for (const char* file : DATA_FILES)
        cases.push_back({file, spoil::named_pipe, false, "it is a named pipe"});
    return cases;
}

std::string case_name(const ::testing::TestParamInfo<bad_case>& info)
{
    std::string name = std::string(info.param.file) + "_" + name_of(info.param.how);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A spoiled file may cost the game no more than this, start-up to exit.
constexpr unsigned SPOILED_RUN_LIMIT_S = 30;
constexpr long SPOILED_RUN_LIMIT_MB = 300;

class SpoiledFile : public watched, public ::testing::WithParamInterface<bad_case> {
protected:
    SpoiledFile() : watched(SPOILED_RUN_LIMIT_S) {}
};

// The title, six frames of play with Right held, Escape, and the end screen
// left with a click.
TEST_P(SpoiledFile, IsLeftOutWithOneWarningAndTheGamePlaysOn)
{
    const bad_case& c = GetParam();
    game_copy copy;
    apply(c.how, copy.dir() / c.file);

    harness::reset();
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_RIGHT));
    queue(6, harness::key_down(SDLK_ESCAPE));
    queue(8, harness::mouse_down(SDL_BUTTON_LEFT));
    bool title_shown = false, heading_shown = false;
    places after_play;
    // SDL_image 1.2 reads a BMP whose header length it does not know with the
    // colour masks of a little-endian machine: on a big-endian one the ball
    // comes out with its red and blue traded.
    ball_finder balls(SDL_BYTEORDER == SDL_BIG_ENDIAN && c.how == spoil::bmp_header_size);
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0) {
            title_shown = harness::shows_text(screen, good("b.ttf").c_str(), 36, "Click to start!",
                                              TEXTCOLOR2, 440);
            heading_shown = harness::shows_text(screen, good("CRACKMAN.ttf").c_str(), 76,
                                                "ORBIDUO", TEXTCOLOR, 50);
        }
        if (flip == 6)
            after_play = balls.find(screen);
    });
    const run_result r = run_capturing(copy.dir());
    const long peak_mb = peak_memory_mb();

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2})) << "flips of the title, play and end";
    EXPECT_LT(peak_mb, SPOILED_RUN_LIMIT_MB) << "MB at the peak";
    for (const char* f : DATA_FILES)
        EXPECT_EQ(r.holds(f), f != std::string(c.file) || c.loads) << f << " held";

    const std::vector<std::string> warnings = r.warnings();
    if (c.loads) {
        EXPECT_TRUE(warnings.empty()) << r.err;
    } else {
        ASSERT_EQ(warnings.size(), 1u) << r.err;
        EXPECT_NE(warnings[0].find(std::string("cannot load ") + c.file), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }

    std::printf("%s %s: %s; title line %s, heading %s, balls at %s; peak %ld MB\n", c.file,
                name_of(c.how), warnings.empty() ? "loads" : warnings[0].c_str(),
                title_shown ? "shown" : "not shown", heading_shown ? "shown" : "not shown",
                show(after_play).c_str(), peak_mb);

    // What was left out is not drawn; everything else is, and the arrow moved
    // the free ball 5 pixels a frame.
    const std::string file = c.file;
    if (file != "b.ttf") {
        EXPECT_TRUE(title_shown);
    } else if (!c.loads) {
        EXPECT_FALSE(title_shown);
    }
    if (file != "CRACKMAN.ttf") {
        EXPECT_TRUE(heading_shown);
    } else if (!c.loads) {
        EXPECT_FALSE(heading_shown);
    }
    if (file != "ball.bmp" || c.loads) {
        EXPECT_EQ(after_play, (places{{30, 0}, {620, 0}})) << show(after_play);
    } else if (!c.loads) {
        EXPECT_TRUE(after_play.empty()) << show(after_play);
    }
}

INSTANTIATE_TEST_SUITE_P(BadData, SpoiledFile, ::testing::ValuesIn(bad_cases()), case_name);

class Faults : public watched {
protected:
    void SetUp() override
    {
        watched::SetUp();
        harness::reset();
    }
};

// stderr is a pipe whose reader has gone (as in "./orbiduo 2>&1 | true") and
// end.wav is missing: the warning cannot be written, and the game still shows
// the end screen and ends with 0.
TEST_F(Faults, AWarningThatCannotBeWrittenDoesNotEndTheGame)
{
    game_copy copy;
    apply(spoil::missing, copy.dir() / "end.wav");
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const fs::path cwd = fs::current_path();
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);

    run_result r;
    r.status = harness::run_game(copy.dir().string());
    r.calls = harness::calls();

    dup2(saved, 2);
    close(saved);
    fs::current_path(cwd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 2, 2})) << "flips of the title, play and end";
    EXPECT_FALSE(r.holds("end.wav"));
}

TEST_F(Faults, NoSoundDeviceTheGamePlaysSilentWithOneWarning)
{
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const std::string before = chosen != nullptr ? chosen : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_RIGHT));
    queue(6, harness::key_down(SDLK_ESCAPE));
    queue(8, harness::mouse_down(SDL_BUTTON_LEFT));
    bool title_shown = false;
    places after_play;
    ball_finder balls;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0)
            title_shown = harness::shows_text(screen, good("b.ttf").c_str(), 36, "Click to start!",
                                              TEXTCOLOR2, 440);
        if (flip == 6)
            after_play = balls.find(screen);
    });
    const run_result r = run_capturing(ORBIDUO_GAME_DIR);
    if (chosen != nullptr)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2}));
    EXPECT_FALSE(r.holds("music.wav"));
    EXPECT_FALSE(r.holds("end.wav"));
    const std::vector<std::string> warnings = r.warnings();
    ASSERT_EQ(warnings.size(), 1u) << r.err;
    EXPECT_NE(warnings[0].find("sound"), std::string::npos) << warnings[0];
    // Only the sound is missing.
    for (const char* f : {"ball.bmp", "wall.jpg", "bg.jpg", "CRACKMAN.ttf", "b.ttf"})
        EXPECT_TRUE(r.holds(f)) << f;
    EXPECT_TRUE(title_shown);
    EXPECT_EQ(after_play, (places{{30, 0}, {620, 0}})) << show(after_play);
}

// Both balls see every event of a frame before either moves: presses and
// releases that cancel out leave them still, and one event more than that
// moves them in that very frame.
TEST_F(Faults, TenThousandEventsInOneFrameAllReachBothBalls)
{
    struct flood {
        const char* what;
        std::vector<SDL_Event> events;
        places in_that_frame;  // both balls in the frame that got the flood
        places two_later;      // and two frames later, after one Right press
    };
    const auto repeat = [](std::vector<SDL_Event>& v, const SDL_Event& e, int n) {
        v.insert(v.end(), static_cast<std::size_t>(n), e);
    };
    flood cancelling{"5000 presses and 5000 releases of Right", {}, {{0, 0}, {620, 0}},
                     {{10, 0}, {620, 0}}};
    repeat(cancelling.events, harness::key_down(SDLK_RIGHT), 5000);
    repeat(cancelling.events, harness::key_up(SDLK_RIGHT), 5000);
    flood moving{"5000 presses, 4999 releases of Right and a press of Down", {},
                 {{5, 5}, {620, 5}}, {{25, 15}, {620, 15}}};
    repeat(moving.events, harness::key_down(SDLK_RIGHT), 5000);
    repeat(moving.events, harness::key_up(SDLK_RIGHT), 4999);
    moving.events.push_back(harness::key_down(SDLK_DOWN));

    for (const flood& f : {cancelling, moving}) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(f.events.size(), 10000u);
        harness::reset();
        queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
        for (const SDL_Event& e : f.events)
            queue(3, e);  // play's third frame
        queue(4, harness::key_down(SDLK_RIGHT));
        queue(6, harness::key_down(SDLK_ESCAPE));
        queue(8, harness::mouse_down(SDL_BUTTON_LEFT));
        places before, during, after;
        ball_finder balls;
        harness::on_flip([&](int flip, SDL_Surface* screen) {
            if (flip == 2)
                before = balls.find(screen);
            if (flip == 3)
                during = balls.find(screen);
            if (flip == 5)
                after = balls.find(screen);
        });
        const run_result r = run_capturing(ORBIDUO_GAME_DIR);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2}));
        EXPECT_TRUE(r.warnings().empty()) << r.err;
        EXPECT_EQ(before, (places{{0, 0}, {620, 0}})) << show(before);
        EXPECT_EQ(during, f.in_that_frame) << show(during);
        EXPECT_EQ(after, f.two_later) << show(after);
    }
}

// Right held through 6000 frames of level 0: the first ball runs into the
// column at x 350 and the second stays at the right edge, every frame
// finishes within its budget and costs the level a point.
TEST_F(Faults, AnArrowHeldForAMinuteOfPlayKeepsTheBallsPinned)
{
    harness::options opts;
    opts.flip_cost_ms = 1;
    opts.real_flip = false;
    opts.max_flips = 7000;
    harness::reset(opts);
    constexpr int frames = 6000;
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_RIGHT));
    queue(frames, harness::key_down(SDLK_ESCAPE));  // the last frame of play
    queue(frames + 2, harness::mouse_down(SDL_BUTTON_LEFT));
    ball_finder balls;
    std::vector<std::string> wrong;
    bool last_score_shown = false;
    int end_prescore = 0;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip >= 1 && flip <= frames) {
            // Frame k of play is drawn at flip k + 1, after k countdowns.
            if (prescore != 5000 - (flip - 1))
                wrong.push_back("flip " + std::to_string(flip) + ": level score " +
                                std::to_string(prescore));
            if (flip == 67 || flip % 1000 == 0) {
                const places p = balls.find(screen);
                if (p != places{{330, 0}, {620, 0}})
                    wrong.push_back("flip " + std::to_string(flip) + ": balls at " + show(p));
            }
        }
        if (flip == frames)
            last_score_shown = harness::shows_text(screen, good("b.ttf").c_str(), 36,
                                                   "level score : -999", TEXTCOLOR, 25);
        if (flip == frames + 1)
            end_prescore = prescore;
    });
    const run_result r = run_capturing(ORBIDUO_GAME_DIR);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, frames, 2}));
    EXPECT_TRUE(r.warnings().empty()) << r.err;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults, the first: " << wrong.front();
    EXPECT_TRUE(last_score_shown);
    EXPECT_EQ(end_prescore, 5000 - frames);
    EXPECT_EQ(score, 0);
    // Each frame: 1 ms of flip and 9 of sleep, a minute in all.
    const std::vector<Uint32>& delays = harness::delays();
    EXPECT_EQ(delays.size(), static_cast<std::size_t>(frames));
    EXPECT_TRUE(std::all_of(delays.begin(), delays.end(), [](Uint32 d) { return d == 9; }));
    EXPECT_GE(harness::now_ms(), 60000u);
}

}  // namespace
