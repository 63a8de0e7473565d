// The data files: music the mixer plays and loops, pictures that match the ball and keep text legible, all made alike every time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SDL.h"
#include "SDL_image.h"
#include "SDL_mixer.h"

#include "files/music.h"
#include "files/picture_file.h"
#include "game_folder.h"
#include "harness/pixel_value.h"
#include "made_wav.h"
#include "rules/ball.h"
#include "shared/colours.h"
#include "shared/draw.h"
#include "shared/globals.h"
#include "spoiled_file.h"

namespace {

// ---------------------------------------------------------------- music

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<unsigned char>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<unsigned char>& b, std::size_t at)
{
    return std::string(b.begin() + at, b.begin() + at + 4);
}

constexpr std::size_t WAV_HEADER = 44;

// The two channels of a 16-bit stereo WAV with the plain 44-byte header.
struct stereo {
    std::vector<int> left, right;
};
stereo samples_of(const std::vector<unsigned char>& b)
{
    stereo s;
    for (std::size_t at = WAV_HEADER; at + 4 <= b.size(); at += 4) {
        s.left.push_back(static_cast<std::int16_t>(u16(b, at)));
        s.right.push_back(static_cast<std::int16_t>(u16(b, at + 2)));
    }
    return s;
}

class music_file : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        enter_game_dir();
        bytes = file_bytes(GetParam());
        ASSERT_GT(bytes.size(), WAV_HEADER) << GetParam() << " is missing or empty";
    }
    std::vector<unsigned char> bytes;
};

TEST_P(music_file, is_plain_pcm_in_the_mixers_format_and_20_to_60_seconds_long)
{
    // "fmt " must come first and nothing but "data" after it: the music loader
    // of SDL_mixer 1.2 takes only plain PCM and can crash on other chunks.
    EXPECT_EQ(tag(bytes, 0), "RIFF");
    EXPECT_EQ(u32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(tag(bytes, 8), "WAVE");
    EXPECT_EQ(tag(bytes, 12), "fmt ");
    EXPECT_EQ(u32(bytes, 16), 16U);
    EXPECT_EQ(u16(bytes, 20), 1) << "not integer PCM";
    EXPECT_EQ(u16(bytes, 22), 2) << "channels";
    EXPECT_EQ(u32(bytes, 24), 22050U) << "sample rate";
    EXPECT_EQ(u32(bytes, 28), 22050U * 4) << "bytes per second";
    EXPECT_EQ(u16(bytes, 32), 4) << "bytes per frame";
    EXPECT_EQ(u16(bytes, 34), 16) << "bits per sample";
    EXPECT_EQ(tag(bytes, 36), "data");
    EXPECT_EQ(u32(bytes, 40), bytes.size() - WAV_HEADER);
    const double seconds = (bytes.size() - WAV_HEADER) / (22050.0 * 4);
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 60.0);
    std::cout << "  " << GetParam() << ": " << seconds << " s\n";
}

TEST_P(music_file, loads_and_plays_through_the_games_mixer_settings)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    Mix_Music* music = Mix_LoadMUS(GetParam());
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music != nullptr) {
        EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
        SDL_Delay(50);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

// All of it as the mixer reads it, through the plain header the game makes.
std::vector<unsigned char> as_the_mixer_reads(const std::string& file)
{
    SDL_RWops* plain = open_music_file(file.c_str());
    EXPECT_NE(plain, nullptr) << file;
    if (plain == nullptr)
        return {};
    std::vector<unsigned char> seen(1 << 24);
    const int got = SDL_RWread(plain, seen.data(), 1, static_cast<int>(seen.size()));
    seen.resize(static_cast<std::size_t>(std::max(got, 0)));
    // To loop, the mixer goes back to the first sample.
    std::vector<unsigned char> again(8);
    EXPECT_EQ(SDL_RWseek(plain, WAV_HEADER, RW_SEEK_SET), static_cast<int>(WAV_HEADER));
    EXPECT_EQ(SDL_RWread(plain, again.data(), 1, 8), 8);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), seen.begin() + WAV_HEADER)) << "after the seek back";
    SDL_RWclose(plain);
    return seen;
}

// The game's own files are plain PCM already: the mixer sees every byte as
// it is.
TEST_P(music_file, reaches_the_mixer_byte_for_byte) { EXPECT_TRUE(as_the_mixer_reads(GetParam()) == bytes); }

// Samples wider than 16 bits reach the mixer as their top 16 bits, in all
// their channels, from plain and from extensible WAV files.
TEST(wide_music, reaches_the_mixer_as_its_top_16_bits)
{
    enter_game_dir();
    const std::vector<unsigned char> good = file_bytes("music.wav");
    const std::vector<unsigned char> samples = first_samples(good);
    struct layout {
        int bytes_per_sample, channels;
        bool extensible;
    };
    std::string dir = (std::filesystem::temp_directory_path() / "orbiduo-wide-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    for (const layout& l : {layout{2, 2, true}, layout{3, 6, true}, layout{4, 2, false}, layout{3, 1, false}}) {
        SCOPED_TRACE(std::to_string(l.bytes_per_sample * 8) + "-bit, " + std::to_string(l.channels) + " channels" +
                     (l.extensible ? ", extensible" : ""));
        const std::string file = dir + "/wide.wav";
        const std::vector<unsigned char> wav = wide_wav(good, l.bytes_per_sample, l.channels, l.extensible);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        const std::vector<unsigned char> seen = as_the_mixer_reads(file);
        const std::size_t frames = samples.size() / 4;
        ASSERT_EQ(seen.size(), WAV_HEADER + frames * 2 * static_cast<std::size_t>(l.channels));
        EXPECT_EQ(tag(seen, 12), "fmt ");
        EXPECT_EQ(u16(seen, 20), 1) << "plain PCM";
        EXPECT_EQ(u16(seen, 22), l.channels);
        EXPECT_EQ(u32(seen, 24), 22050U);
        EXPECT_EQ(u16(seen, 32), 2 * l.channels) << "bytes per frame";
        EXPECT_EQ(u16(seen, 34), 16);
        EXPECT_EQ(u32(seen, 40), seen.size() - WAV_HEADER);
        std::size_t wrong = 0;
        for (std::size_t f = 0; f < frames; ++f)
            for (int c = 0; c < l.channels; ++c) {
                const std::size_t from = 4 * f + 2 * static_cast<std::size_t>(c % 2);
                const std::size_t to =
                    WAV_HEADER + 2 * (f * static_cast<std::size_t>(l.channels) + static_cast<std::size_t>(c));
                wrong += seen[to] != samples[from] || seen[to + 1] != samples[from + 1];
            }
        EXPECT_EQ(wrong, 0U) << "samples of " << frames * static_cast<std::size_t>(l.channels);
        std::remove(file.c_str());
    }
    rmdir(dir.c_str());
}

// At the loop point the music must go on as smoothly as it does around it:
// the step from the last sample back to the first, and its bend (second
// difference), are no bigger than the largest ones just before and after. A
// note cut off at the end, or a level that differs between end and start,
// stands far out of them.
TEST_P(music_file, loops_without_a_click)
{
    const stereo s = samples_of(bytes);
    ASSERT_GT(s.left.size(), 1000U);
    constexpr long NEAR = 64;  // samples on each side of the loop point
    for (const std::vector<int>* ch : {&s.left, &s.right}) {
        const std::vector<int>& x = *ch;
        const long n = static_cast<long>(x.size());
        const auto at = [&](long i) { return x[static_cast<std::size_t>(((i % n) + n) % n)]; };
        const auto step = [&](long i) { return std::abs(at(i) - at(i - 1)); };
        const auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
        int near_step = 0, near_bend = 0;
        // step(0) crosses the seam, and so do bend(-1) and bend(0).
        for (long i = 1; i <= NEAR; ++i) {
            near_step = std::max({near_step, step(i), step(-i)});
            near_bend = std::max({near_bend, bend(i), bend(-1 - i)});
        }
        const char* side = ch == &s.left ? "left" : "right";
        EXPECT_LE(step(0), near_step) << side;
        EXPECT_LE(bend(0), near_bend) << side;
        EXPECT_LE(bend(-1), near_bend) << side;
        std::cout << "  " << GetParam() << ' ' << side << ": seam step " << step(0) << " (largest near it "
                  << near_step << "), seam bends " << bend(-1) << ", " << bend(0) << " (largest near them "
                  << near_bend << ")\n";
    }
}

TEST_P(music_file, never_clips_and_plays_at_a_moderate_level)
{
    const stereo s = samples_of(bytes);
    int peak = 0;
    double sum = 0.0;
    bool channels_differ = false;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
        sum += static_cast<double>(s.left[i]) * s.left[i] + static_cast<double>(s.right[i]) * s.right[i];
        channels_differ = channels_differ || s.left[i] != s.right[i];
    }
    const double peak_db = 20.0 * std::log10(peak / 32768.0);
    const double rms_db = 20.0 * std::log10(std::sqrt(sum / (2.0 * s.left.size())) / 32768.0);
    EXPECT_LE(peak_db, -1.0) << "no headroom: the music may clip";
    EXPECT_GE(rms_db, -26.0) << "too quiet";
    EXPECT_LE(rms_db, -14.0) << "too loud for background music";
    EXPECT_TRUE(channels_differ) << "the two channels are one mono signal";
    std::cout << "  " << GetParam() << ": peak " << peak_db << " dBFS, RMS " << rms_db << " dBFS\n";
}

INSTANTIATE_TEST_SUITE_P(both_pieces, music_file, ::testing::Values("music.wav", "end.wav"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// ---------------------------------------------------------------- pictures

struct colour {
    int r, g, b;
    bool operator==(const colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const colour& c)
{
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

colour pixel_of(SDL_Surface* s, int x, int y)
{
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    const Uint32 v = harness::pixel_value(s, x, y);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

double channel_linear(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance and the contrast ratio between two luminances, as used
// for legibility of text (1 is none, 21 is black on white).
double luminance(colour c)
{
    return 0.2126 * channel_linear(c.r) + 0.7152 * channel_linear(c.g) + 0.0722 * channel_linear(c.b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

constexpr colour of(rgb_colour c) { return {c.r, c.g, c.b}; }
const colour KEY = of(KEY_COLOUR);
const colour FINISH = of(FINISH_COLOUR);
const colour TEXTCOLOR = of(TEXT_COLOUR);
const colour TEXTCOLOR2 = of(TEXT_COLOUR2);

struct picture_figures {
    int width = 0, height = 0;
    long key_pixels = 0;
    double mean_luminance = 0.0;
    double p99_luminance = 0.0;  // 99 of 100 pixels are no brighter
    double mean_r = 0.0, mean_g = 0.0, mean_b = 0.0;
};

// What a picture decodes to, as the game reads it.
picture_figures figures_of(const char* file)
{
    picture_figures f;
    SDL_Surface* image = read_picture(file, WIDTH, HEIGHT);
    EXPECT_NE(image, nullptr) << file << ": " << IMG_GetError();
    if (image == nullptr)
        return f;
    f.width = image->w;
    f.height = image->h;
    std::vector<double> lums;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const colour c = pixel_of(image, x, y);
            f.key_pixels += c == KEY;
            lums.push_back(luminance(c));
            f.mean_r += c.r;
            f.mean_g += c.g;
            f.mean_b += c.b;
        }
    }
    const double n = static_cast<double>(lums.size());
    f.mean_r /= n;
    f.mean_g /= n;
    f.mean_b /= n;
    for (double l : lums)
        f.mean_luminance += l / n;
    std::sort(lums.begin(), lums.end());
    f.p99_luminance = lums[lums.size() * 99 / 100];
    SDL_FreeSurface(image);
    return f;
}

class pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        enter_game_dir();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(640, 480, 32, SDL_FULLSCREEN);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite()
    {
        SDL_Quit();
        screen = nullptr;
    }
};

// The ball is drawn the way the game draws it (load_image, then BALL::show)
// onto a plain screen, once white and once black: exactly the pixels of its
// collision outline change, whatever lies beneath, and no other pixel does.
TEST_F(pictures, ball_covers_exactly_its_collision_outline)
{
    ball = load_image("ball.bmp");
    ASSERT_NE(ball, nullptr) << IMG_GetError();
    EXPECT_EQ(ball->w, 20);
    EXPECT_EQ(ball->h, 20);

    const int X = 37, Y = 23;
    BALL b(X, Y);
    std::set<std::pair<int, int>> outline;
    for (const SDL_Rect& r : b.call_c_boxes())
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                outline.insert({x, y});
    ASSERT_EQ(outline.size(), 316U);

    const colour fills[2] = {{255, 255, 255}, {0, 0, 0}};
    std::vector<colour> drawn[2];
    for (int f = 0; f < 2; ++f) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, fills[f].r, fills[f].g, fills[f].b));
        b.show();
        for (int y = Y - 5; y < Y + 25; ++y)
            for (int x = X - 5; x < X + 25; ++x)
                drawn[f].push_back(pixel_of(screen, x, y));
    }
    int wrong = 0;
    std::size_t k = 0;
    for (int y = Y - 5; y < Y + 25; ++y) {
        for (int x = X - 5; x < X + 25; ++x, ++k) {
            const bool inside = outline.count({x, y}) != 0;
            const bool ok =
                inside ? drawn[0][k] == drawn[1][k] : drawn[0][k] == fills[0] && drawn[1][k] == fills[1];
            if (!ok && ++wrong <= 10)
                ADD_FAILURE() << "(" << x - X << ", " << y - Y << ") of the ball "
                              << (inside ? "is inside the outline but shows what lies beneath: "
                                         : "is outside the outline but drawn: ")
                              << drawn[0][k] << " over white, " << drawn[1][k] << " over black";
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(ball);
    ball = nullptr;
}

// The golden ball must read at a glance on the background and next to walls,
// and must not be mistaken for the finish area.
TEST_F(pictures, ball_stands_out_from_background_walls_and_finish)
{
    SDL_Surface* image = read_picture("ball.bmp", WIDTH, HEIGHT);
    ASSERT_NE(image, nullptr) << IMG_GetError();
    double lum = 0.0, r = 0.0, g = 0.0, bl = 0.0;
    int n = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const colour c = pixel_of(image, x, y);
            if (c == KEY)
                continue;
            lum += luminance(c);
            r += c.r;
            g += c.g;
            bl += c.b;
            ++n;
        }
    }
    SDL_FreeSurface(image);
    ASSERT_EQ(n, 316);
    lum /= n;
    const double dr = r / n - FINISH.r, dg = g / n - FINISH.g, db = bl / n - FINISH.b;
    EXPECT_GE(std::sqrt(dr * dr + dg * dg + db * db), 150.0) << "the ball's colour is close to the finish colour";
    for (const char* backdrop : {"bg.jpg", "wall.jpg"}) {
        const picture_figures f = figures_of(backdrop);
        // 3 to 1 is the usual least contrast for a shape to be made out.
        EXPECT_GE(contrast(lum, f.p99_luminance), 3.0) << "ball against " << backdrop;
        std::cout << "  ball on " << backdrop << ": contrast " << contrast(lum, f.p99_luminance)
                  << " (brightest 1%), " << contrast(lum, f.mean_luminance) << " (average)\n";
    }
}

class backdrop : public pictures, public ::testing::WithParamInterface<const char*> {};

TEST_P(backdrop, covers_the_screen_and_has_no_transparent_pixel)
{
    const picture_figures f = figures_of(GetParam());
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 480);
    EXPECT_EQ(f.key_pixels, 0) << "pixels of the key colour would show through";
}

// The finish area and both text colours are drawn over these pictures. The
// darkest of the three, the title and score blue, has a contrast of at most
// 3.7 even on black, so the pictures are kept dark; the thresholds hold for the
// picture on average and for its brightest hundredth.
TEST_P(backdrop, keeps_the_finish_and_the_text_legible)
{
    const picture_figures f = figures_of(GetParam());
    const struct {
        const char* name;
        colour c;
        double at_mean, at_p99;
    } cases[] = {
        {"finish", FINISH, 3.2, 2.6},
        {"textcolor", TEXTCOLOR, 2.5, 2.0},
        {"textcolor2", TEXTCOLOR2, 10.0, 8.0},
    };
    for (const auto& c : cases) {
        const double l = luminance(c.c);
        const double on_mean = contrast(l, f.mean_luminance), on_p99 = contrast(l, f.p99_luminance);
        EXPECT_GE(on_mean, c.at_mean) << c.name << " on " << GetParam();
        EXPECT_GE(on_p99, c.at_p99) << c.name << " on the brightest parts of " << GetParam();
        std::cout << "  " << c.name << " on " << GetParam() << ": " << on_mean << " (average), " << on_p99
                  << " (brightest 1%)\n";
    }
}

INSTANTIATE_TEST_SUITE_P(both, backdrop, ::testing::Values("bg.jpg", "wall.jpg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// Walls are cut from wall.jpg and laid over bg.jpg, so the two must differ in
// colour for the walls to read at a glance.
TEST_F(pictures, walls_differ_in_colour_from_the_background)
{
    const picture_figures wall = figures_of("wall.jpg"), bg_figures = figures_of("bg.jpg");
    const double dr = wall.mean_r - bg_figures.mean_r, dg = wall.mean_g - bg_figures.mean_g,
                 db = wall.mean_b - bg_figures.mean_b;
    EXPECT_GE(std::sqrt(dr * dr + dg * dg + db * db), 40.0);
    EXPECT_GT(wall.mean_luminance, bg_figures.mean_luminance * 2.0)
        << "walls are not brighter than the background";
}

// ---------------------------------------------------------------- generator

#ifdef ORBIDUO_MAKE_DATA
// The build's makers of data files and icons, run again into a fresh folder,
// write the same bytes as the build did: nothing in them depends on time, chance or
// stray memory. In a cross build the generator run here is the target's own,
// under the emulator, and the build's files came from the build machine's
// copy: the same bytes show that they do not depend on the machine either.
TEST(generator, makes_the_same_bytes_every_time)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "orbiduo_data_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string game_dir = ORBIDUO_GAME_DIR, licence = ORBIDUO_TEXT_FONT_LICENCE;
    const std::string licence_name = fs::path(licence).filename().string();
    struct maker {
        std::string command;
        std::vector<std::pair<std::string, std::string>> made;  // file in the fresh folder, the build's copy
    };
    std::vector<maker> makers = {
        {std::string(ORBIDUO_EMULATOR) + " '" + ORBIDUO_MAKE_DATA + "' '" + folder + "'",
         {{"ball.bmp", game_dir + "/ball.bmp"},
          {"bg.jpg", game_dir + "/bg.jpg"},
          {"wall.jpg", game_dir + "/wall.jpg"},
          {"music.wav", game_dir + "/music.wav"},
          {"end.wav", game_dir + "/end.wav"}}},
        {std::string(ORBIDUO_MAKE_TEXT_FONT) + " '" + folder + "/b.ttf' '" + folder + "/" + licence_name + "'",
         {{"b.ttf", game_dir + "/b.ttf"}, {licence_name, licence}}},
    };
#ifdef ORBIDUO_MAKE_ICON
    for (const int size : {ORBIDUO_ICON_SIZES}) {
        const std::string name = "icon-" + std::to_string(size) + ".png", side = std::to_string(size);
        makers.push_back(
            {std::string(ORBIDUO_EMULATOR) + " '" + ORBIDUO_MAKE_ICON + "' " + side + " '" + folder + "/" + name +
                 "'",
             {{name, std::string(ORBIDUO_ICON_DIR) + "/" + side + "x" + side + "/apps/orbiduo.png"}}});
    }
#endif
    for (const auto& maker : makers) {
        EXPECT_EQ(std::system(maker.command.c_str()), 0) << maker.command;
        for (const auto& [name, built_path] : maker.made) {
            const std::vector<unsigned char> again = file_bytes(folder + "/" + name);
            const std::vector<unsigned char> built = file_bytes(built_path);
            EXPECT_FALSE(built.empty()) << built_path;
            EXPECT_TRUE(again == built) << name << " differs from the build's " << built_path;
        }
    }
    fs::remove_all(folder);
}
#endif

}  // namespace
