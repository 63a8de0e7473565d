// The seven data files: text that fits, music the mixer plays and loops, pictures that match the ball and keep text legible, made alike every time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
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
#include "SDL_ttf.h"

#include "ball.h"
#include "draw.h"
#include "globals.h"
#include "picture_file.h"

namespace {

// The game opens its files by bare name from its own folder; so do the tests.
void enter_game_dir() { ASSERT_EQ(chdir(ORBIDUO_GAME_DIR), 0) << ORBIDUO_GAME_DIR; }

std::vector<unsigned char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------- text lines

// What a score line can show: between them every digit and the minus sign,
// the lowest number and the highest total ten levels can give.
std::vector<std::string> scores(const std::string& label)
{
    std::vector<std::string> out;
    for (int value : {INT_MIN, -4999, 0, 49999, 50000})
        out.push_back(format_score(label, value));
    return out;
}

struct text_line {
    const char* name;
    const char* screen;  // lines on one screen must not touch
    const char* font;
    int points;
    std::vector<std::string> texts;  // everything the line can show
    int y;                           // top edge on the screen
    int margin;                      // least room between its ink and either side of the screen
};

std::ostream& operator<<(std::ostream& out, const text_line& t) { return out << t.name; }

// Every line the game draws, in its font. The title's lines keep clear of the
// screen's sides so that it looks set, not squeezed in.
std::vector<text_line> game_lines()
{
    const int TITLE_MARGIN = 40;
    return {
        {"title_name", "title", "CRACKMAN.ttf", 76, {"ORBIDUO"}, 50, TITLE_MARGIN},
        {"title_by", "title", "b.ttf", 36, {"LEARNING PROJECT BY:"}, 150, TITLE_MARGIN},
        {"title_author", "title", "b.ttf", 36, {"TAVRENKO"}, 200, TITLE_MARGIN},
        {"title_goal", "title", "b.ttf", 36, {"YOUR GOAL IS TO MOVE THE TWO BALLS"}, 320, TITLE_MARGIN},
        {"title_keys", "title", "b.ttf", 36, {"INTO THE FINISH LINE USING THE ARROW KEYS!"}, 370, TITLE_MARGIN},
        {"title_click", "title", "b.ttf", 36, {"Click to start!"}, 440, TITLE_MARGIN},
        {"play_score", "play", "b.ttf", 36, scores("score : "), 0, 0},
        {"play_level_score", "play", "b.ttf", 36, scores("level score : "), 25, 0},
        {"end_label", "end", "b.ttf", 36, {"Your score:"}, 150, 0},
        {"end_total", "end", "b.ttf", 36, scores(""), 175, 0},
        {"end_thanks", "end", "b.ttf", 36, {"thanks for playing"}, 340, 0},
        {"end_quit", "end", "b.ttf", 36, {"click to quit"}, 380, 0},
    };
}

// The screen's rows and columns that a line's ink covers, inclusive.
struct ink_box {
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    bool empty() const { return bottom == INT_MIN; }
    void add(const ink_box& o)
    {
        top = std::min(top, o.top);
        bottom = std::max(bottom, o.bottom);
        left = std::min(left, o.left);
        right = std::max(right, o.right);
    }
};

// Lines are drawn as the game draws them, by apply_centered_text onto the
// screen, and measured by the pixels it changed. Each case is a line or lines
// of the kind given.
template <class Case>
class text_on_screen : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        enter_game_dir();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(WIDTH, HEIGHT, 32, SDL_FULLSCREEN);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite()
    {
        TTF_Quit();
        SDL_Quit();
        screen = nullptr;
    }

    // The ink of every text the line can show, together.
    static ink_box ink_of(const text_line& line)
    {
        ink_box all;
        TTF_Font* font = TTF_OpenFont(line.font, line.points);
        EXPECT_NE(font, nullptr) << line.font << ": " << TTF_GetError();
        if (font == nullptr)
            return all;
        for (const std::string& text : line.texts) {
            int w = 0, h = 0;
            EXPECT_EQ(TTF_SizeText(font, text.c_str(), &w, &h), 0) << TTF_GetError();
            // A wider line is cut at both sides, which its ink on the screen cannot show.
            EXPECT_LE(w, WIDTH) << '"' << text << "\" is cut off at both sides";
            SDL_FillRect(screen, nullptr, 0);
            apply_centered_text(font, text, SDL_Color{255, 255, 255, 0}, line.y);
            ink_box ink;
            SDL_LockSurface(screen);
            for (int y = 0; y < screen->h; ++y) {
                const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) +
                                                                    y * screen->pitch);
                for (int x = 0; x < screen->w; ++x)
                    if (row[x] != 0)
                        ink.add({y, y, x, x});
            }
            SDL_UnlockSurface(screen);
            EXPECT_FALSE(ink.empty()) << '"' << text << "\" draws nothing";
            if (!ink.empty())
                all.add(ink);
        }
        TTF_CloseFont(font);
        return all;
    }
};

using text_lines = text_on_screen<text_line>;

TEST_P(text_lines, stay_on_the_screen_within_their_margins)
{
    const text_line& line = GetParam();
    const ink_box ink = ink_of(line);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, line.margin) << "too close to the left side";
    EXPECT_LE(ink.right, WIDTH - 1 - line.margin) << "too close to the right side";
    EXPECT_LE(ink.bottom, HEIGHT - 1) << "runs off the bottom";
    std::cout << "  " << line.name << ": ink in columns " << ink.left << " to " << ink.right << " ("
              << ink.right - ink.left + 1 << " px, " << ink.left << " and " << WIDTH - 1 - ink.right
              << " px from the sides), rows " << ink.top << " to " << ink.bottom << "\n";
}

INSTANTIATE_TEST_SUITE_P(every_line, text_lines, ::testing::ValuesIn(game_lines()),
                         [](const ::testing::TestParamInfo<text_line>& info) { return info.param.name; });

// Two lines of one screen, the second the next one down.
struct line_pair {
    text_line upper, lower;
};

std::ostream& operator<<(std::ostream& out, const line_pair& p) { return out << p.upper << " over " << p.lower; }

std::vector<line_pair> neighbouring_lines()
{
    std::vector<text_line> lines = game_lines();
    std::stable_sort(lines.begin(), lines.end(), [](const text_line& a, const text_line& b) {
        const int by_screen = std::string(a.screen).compare(b.screen);
        return by_screen != 0 ? by_screen < 0 : a.y < b.y;
    });
    std::vector<line_pair> out;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (std::string(lines[i - 1].screen) == lines[i].screen)
            out.push_back({lines[i - 1], lines[i]});
    return out;
}

using line_gaps = text_on_screen<line_pair>;

// The lowest ink of anything the upper line can show and the highest of
// anything the lower one can show keep clear rows between them: lines that
// touch read as one smudge.
TEST_P(line_gaps, leave_three_clear_rows_between_neighbours)
{
    const line_pair& pair = GetParam();
    const ink_box upper = ink_of(pair.upper), lower = ink_of(pair.lower);
    ASSERT_FALSE(upper.empty() || lower.empty());
    const int clear_rows = lower.top - upper.bottom - 1;
    EXPECT_GE(clear_rows, 3) << pair.upper.name << " ends on row " << upper.bottom << ", " << pair.lower.name
                             << " starts on row " << lower.top;
    std::cout << "  " << pair.upper.name << " over " << pair.lower.name << ": " << clear_rows << " clear rows\n";
}

INSTANTIATE_TEST_SUITE_P(every_screen, line_gaps, ::testing::ValuesIn(neighbouring_lines()),
                         [](const ::testing::TestParamInfo<line_pair>& info) {
                             return std::string(info.param.upper.name) + "_over_" + info.param.lower.name;
                         });

// The score lines' texts show every character a number can hold.
TEST(score_texts, show_every_digit_and_the_minus_sign)
{
    std::string shown;
    for (const std::string& text : scores(""))
        shown += text;
    for (char c : std::string("-0123456789"))
        EXPECT_NE(shown.find(c), std::string::npos) << c;
}

TEST(fonts, are_the_chosen_bold_faces_under_the_names_the_game_opens)
{
    enter_game_dir();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const struct {
        const char* file;
        const char* family;
    } cases[] = {{"CRACKMAN.ttf", "Comfortaa"}, {"b.ttf", "Orbiduo Narrow"}};
    for (const auto& c : cases) {
        TTF_Font* font = TTF_OpenFont(c.file, 36);
        ASSERT_NE(font, nullptr) << c.file << ": " << TTF_GetError();
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family) << c.file;
        EXPECT_STREQ(TTF_FontFaceStyleName(font), "Bold") << c.file;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// b.ttf is changed from PT Sans Narrow Bold, whose licence lets a changed copy
// go out under another name only: no name record may carry the original
// one, in the one-byte text of the Macintosh records or the UTF-16 of the
// Windows ones.
TEST(fonts, the_changed_text_face_does_not_carry_the_original_name)
{
    enter_game_dir();
    const std::vector<unsigned char> bytes = file_bytes("b.ttf");
    ASSERT_FALSE(bytes.empty());
    for (const std::string name : {"PT Sans", "PTSans"}) {
        std::string wide;
        for (char c : name)
            wide += std::string(1, '\0') + c;
        for (const std::string& form : {name, wide}) {
            const bool carried = std::search(bytes.begin(), bytes.end(), form.begin(), form.end()) != bytes.end();
            EXPECT_FALSE(carried) << "b.ttf carries \"" << name << "\"" << (form == wide ? " in UTF-16" : "");
        }
    }
}

// ---------------------------------------------------------------- music

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<unsigned char>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<unsigned char>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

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
    const Uint8 bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 v = 0;
    for (int i = 0; i < bpp; ++i)
        v |= static_cast<Uint32>(p[i]) << (8 * i);  // little-endian, as on every machine the game is built for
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

const colour KEY = {0, 255, 255};
const colour FINISH = {200, 30, 240};
const colour TEXTCOLOR = {50, 80, 255};
const colour TEXTCOLOR2 = {50, 250, 255};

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
    SDL_Surface* image = read_picture(file);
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
            const bool ok = inside ? drawn[0][k] == drawn[1][k] : drawn[0][k] == fills[0] && drawn[1][k] == fills[1];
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
    SDL_Surface* image = read_picture("ball.bmp");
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
    EXPECT_GT(wall.mean_luminance, bg_figures.mean_luminance * 2.0) << "walls are not brighter than the background";
}

// ---------------------------------------------------------------- generator

#ifdef ORBIDUO_MAKE_DATA
// The build's makers of data files, run again into a fresh folder, write the
// same bytes as the build did: nothing in them depends on time, chance or
// stray memory.
TEST(generator, makes_the_same_bytes_every_time)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "orbiduo_data_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string game_dir = ORBIDUO_GAME_DIR, licence = ORBIDUO_TEXT_FONT_LICENCE;
    const std::string licence_name = fs::path(licence).filename().string();
    const struct {
        std::string command;
        std::vector<std::pair<std::string, std::string>> made;  // file in the fresh folder, the build's copy
    } makers[] = {
        {std::string("'") + ORBIDUO_MAKE_DATA + "' '" + folder + "'",
         {{"ball.bmp", game_dir + "/ball.bmp"},
          {"bg.jpg", game_dir + "/bg.jpg"},
          {"wall.jpg", game_dir + "/wall.jpg"},
          {"music.wav", game_dir + "/music.wav"},
          {"end.wav", game_dir + "/end.wav"}}},
        {std::string(ORBIDUO_MAKE_TEXT_FONT) + " '" + folder + "/b.ttf' '" + folder + "/" + licence_name + "'",
         {{"b.ttf", game_dir + "/b.ttf"}, {licence_name, licence}}},
    };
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
