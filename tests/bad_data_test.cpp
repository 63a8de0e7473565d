// Spoiled data files, no sound device and floods of input: the game leaves out what it cannot load, warns once and plays on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

#include "globals.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;
using harness::queue;

const char* const DATA_FILES[] = {"ball.bmp", "wall.jpg", "bg.jpg",  "CRACKMAN.ttf",
                                  "b.ttf",    "music.wav", "end.wav"};
const SDL_Color TEXTCOLOR = {50, 80, 255, 0};
const SDL_Color TEXTCOLOR2 = {50, 250, 255, 0};

// The good files, for looking at the picture while the game runs on spoiled
// copies of them.
std::string good(const char* name) { return std::string(ORBIDUO_GAME_DIR) + "/" + name; }

bytes read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const bytes& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
}

void put_le32(bytes& b, std::size_t at, Uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void append(bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

void append_le(bytes& b, Uint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bytes chunk(const std::string& id, const bytes& body)
{
    bytes c;
    append(c, id);
    append_le(c, static_cast<Uint32>(body.size()), 4);
    c.insert(c.end(), body.begin(), body.end());
    return c;
}

// A RIFF WAVE file of the given chunks, its RIFF size telling the truth.
bytes riff_wave(const std::vector<bytes>& chunks)
{
    bytes w;
    append(w, "RIFF");
    append_le(w, 0, 4);
    append(w, "WAVE");
    for (const bytes& c : chunks)
        w.insert(w.end(), c.begin(), c.end());
    put_le32(w, 4, static_cast<Uint32>(w.size() - 8));
    return w;
}

// The game's WAV files hold a 16-byte "fmt " chunk at 12 and the "data"
// chunk right after it.
bytes fmt_chunk_of(const bytes& wav) { return bytes(wav.begin() + 12, wav.begin() + 36); }
bytes data_chunk_of(const bytes& wav) { return bytes(wav.begin() + 36, wav.end()); }

bytes float_wav()
{
    bytes fmt;
    append_le(fmt, 3, 2);              // WAVE_FORMAT_IEEE_FLOAT
    append_le(fmt, 2, 2);              // stereo
    append_le(fmt, 22050, 4);          // rate
    append_le(fmt, 22050 * 8, 4);      // bytes a second
    append_le(fmt, 8, 2);              // block align
    append_le(fmt, 32, 2);             // bits
    bytes samples(22050 * 8 / 2, 0);   // half a second of silence
    return riff_wave({chunk("fmt ", fmt), chunk("data", samples)});
}

enum class spoil {
    missing,
    empty,
    random_bytes,
    third,
    bmp_bad_depth,
    bmp_huge_size,
    bmp_header_size,
    bmp_pixels_past_end,
    wav_float,
    wav_junk_first,
    wav_list_first,
    wav_data_past_end,
    wav_no_data,
    wav_huge_data,
    wav_list_past_end,
};

const char* name_of(spoil s)
{
    switch (s) {
    case spoil::missing: return "missing";
    case spoil::empty: return "empty";
    case spoil::random_bytes: return "random_bytes";
    case spoil::third: return "cut_to_a_third";
    case spoil::bmp_bad_depth: return "header_with_13_bits_per_pixel";
    case spoil::bmp_huge_size: return "header_with_a_huge_size";
    case spoil::bmp_header_size: return "header_with_a_wrong_header_length";
    case spoil::bmp_pixels_past_end: return "header_with_pixels_past_the_end";
    case spoil::wav_float: return "float_samples";
    case spoil::wav_junk_first: return "JUNK_chunk_before_fmt";
    case spoil::wav_list_first: return "LIST_chunk_before_fmt";
    case spoil::wav_data_past_end: return "data_length_past_the_end";
    case spoil::wav_no_data: return "no_data_chunk";
    case spoil::wav_huge_data: return "data_length_of_4_GB";
    case spoil::wav_list_past_end: return "LIST_chunk_after_fmt_past_the_end";
    }
    return "?";
}

// Spoils one file of a game folder copy in place.
void apply(spoil s, const fs::path& file)
{
    bytes b = read_file(file);
    switch (s) {
    case spoil::missing: fs::remove(file); return;
    case spoil::empty: b.clear(); break;
    case spoil::random_bytes: {
        // mt19937's sequence is fixed by the standard: the same bytes everywhere.
        std::mt19937 noise(20240613u);
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(noise());
        break;
    }
    case spoil::third: b.resize(b.size() / 3); break;
    // ball.bmp: a BITMAPFILEHEADER of 14 bytes, then a BITMAPINFOHEADER.
    case spoil::bmp_bad_depth: b[28] = 13; break;
    case spoil::bmp_huge_size:
        put_le32(b, 18, 0x7FFFFFFF);
        put_le32(b, 22, 0x7FFFFFFF);
        break;
    case spoil::bmp_header_size: put_le32(b, 14, 0xFFFFFF00u); break;
    case spoil::bmp_pixels_past_end: put_le32(b, 10, 0x7FFFFFF0); break;
    case spoil::wav_float: b = float_wav(); break;
    case spoil::wav_junk_first:
        b = riff_wave({chunk("JUNK", bytes(28, 0)), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    case spoil::wav_list_first: {
        bytes info;
        append(info, "INFO");
        bytes name;
        append(name, "orbi");
        append_le(name, 0, 4);
        bytes isft = chunk("ISFT", name);
        info.insert(info.end(), isft.begin(), isft.end());
        b = riff_wave({chunk("LIST", info), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    }
    case spoil::wav_data_past_end: {
        // The data chunk claims ten times the samples that follow it.
        const Uint32 real = static_cast<Uint32>(b.size() - 44);
        put_le32(b, 40, real * 10);
        break;
    }
    case spoil::wav_no_data: b = riff_wave({fmt_chunk_of(b)}); break;
    case spoil::wav_huge_data: put_le32(b, 40, 0xFFFFFFFFu); break;
    case spoil::wav_list_past_end: {
        // Claims nearly 2 GB, and the file ends: no "data" chunk follows.
        bytes list = chunk("LIST", bytes(64, 0));
        put_le32(list, 4, 0x7FFFFFFF);
        b = riff_wave({fmt_chunk_of(b), list});
        break;
    }
    }
    write_file(file, b);
}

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

    void learn()
    {
        SDL_Surface* picture = SDL_LoadBMP(good("ball.bmp").c_str());
        ASSERT_NE(picture, nullptr);
        const harness::rgb key = {0, 255, 255};
        for (int dy = 0; dy < picture->h; ++dy)
            for (int dx = 0; dx < picture->w; ++dx) {
                const harness::rgb c = harness::pixel(picture, dx, dy);
                if (c != key)
                    pixels_.push_back({dx, dy, c});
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
    void SetUp() override
    {
        std::signal(SIGALRM, on_watchdog);
        alarm(120);
    }
    void TearDown() override { alarm(0); }
};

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
    const char* const unsupported = "Unsupported image format";
    const char* const not_a_font = "Couldn't load font file";
    const char* const not_wave = "Unknown WAVE format";
    return {
        {"ball.bmp", spoil::missing, false, "Couldn't open ball.bmp"},
        {"ball.bmp", spoil::empty, false, unsupported},
        {"ball.bmp", spoil::random_bytes, false, unsupported},
        {"ball.bmp", spoil::third, false, "Error reading from datastream"},
        {"ball.bmp", spoil::bmp_bad_depth, false, "Unknown pixel format"},
        {"ball.bmp", spoil::bmp_huge_size, false, "Width or height is too large"},
        {"ball.bmp", spoil::bmp_header_size, true, ""},  // the loader skips what it does not know
        {"ball.bmp", spoil::bmp_pixels_past_end, false, "Error reading from datastream"},
        {"wall.jpg", spoil::missing, false, "Couldn't open wall.jpg"},
        {"wall.jpg", spoil::empty, false, unsupported},
        {"wall.jpg", spoil::random_bytes, false, unsupported},
        {"wall.jpg", spoil::third, true, ""},  // decoded as far as it goes
        {"bg.jpg", spoil::missing, false, "Couldn't open bg.jpg"},
        {"bg.jpg", spoil::empty, false, unsupported},
        {"bg.jpg", spoil::random_bytes, false, unsupported},
        {"bg.jpg", spoil::third, true, ""},
        {"CRACKMAN.ttf", spoil::missing, false, "Couldn't open CRACKMAN.ttf"},
        {"CRACKMAN.ttf", spoil::empty, false, not_a_font},
        {"CRACKMAN.ttf", spoil::random_bytes, false, not_a_font},
        {"CRACKMAN.ttf", spoil::third, false, not_a_font},
        {"b.ttf", spoil::missing, false, "Couldn't open b.ttf"},
        {"b.ttf", spoil::empty, false, not_a_font},
        {"b.ttf", spoil::random_bytes, false, not_a_font},
        // The tables it opens with come first, so it opens, but every glyph
        // it draws is blank.
        {"b.ttf", spoil::third, false, "its glyphs draw nothing"},
        {"music.wav", spoil::missing, false, "Couldn't open 'music.wav'"},
        {"music.wav", spoil::empty, false, "it is empty"},
        {"music.wav", spoil::random_bytes, false, not_wave},
        {"music.wav", spoil::third, true, ""},  // the samples that are there play
        {"music.wav", spoil::wav_float, false, "Unknown WAVE data format"},
        {"music.wav", spoil::wav_junk_first, false, "a \"JUNK\" chunk comes before \"fmt \""},
        {"music.wav", spoil::wav_list_first, true, ""},
        {"music.wav", spoil::wav_data_past_end, true, ""},
        {"music.wav", spoil::wav_huge_data, false, "claims 2 GB or more"},
        {"music.wav", spoil::wav_no_data, false, "it ends before its \"data\" chunk"},
        {"music.wav", spoil::wav_list_past_end, false, "it ends before its \"data\" chunk"},
        {"end.wav", spoil::missing, false, "Couldn't open 'end.wav'"},
        {"end.wav", spoil::empty, false, "it is empty"},
        {"end.wav", spoil::random_bytes, false, not_wave},
        {"end.wav", spoil::third, true, ""},
        {"end.wav", spoil::wav_float, false, "Unknown WAVE data format"},
        {"end.wav", spoil::wav_junk_first, false, "a \"JUNK\" chunk comes before \"fmt \""},
        {"end.wav", spoil::wav_list_first, true, ""},
        {"end.wav", spoil::wav_data_past_end, true, ""},
        {"end.wav", spoil::wav_huge_data, false, "claims 2 GB or more"},
        {"end.wav", spoil::wav_no_data, false, "it ends before its \"data\" chunk"},
        {"end.wav", spoil::wav_list_past_end, false, "it ends before its \"data\" chunk"},
    };
}

std::string case_name(const ::testing::TestParamInfo<bad_case>& info)
{
    std::string name = std::string(info.param.file) + "_" + name_of(info.param.how);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class SpoiledFile : public watched, public ::testing::WithParamInterface<bad_case> {};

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
    ball_finder balls;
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

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2})) << "flips of the title, play and end";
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

    std::printf("%s %s: %s; title line %s, heading %s, balls at %s\n", c.file, name_of(c.how),
                warnings.empty() ? "loads" : warnings[0].c_str(), title_shown ? "shown" : "not shown",
                heading_shown ? "shown" : "not shown", show(after_play).c_str());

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
