// Drawing support and the frame timer: image loading with its key colour, blits with clips, centred text, score text and TIMER.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "SDL_ttf.h"

#include "harness.h"
#include "pixel_value.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace {

const harness::rgb FILL = {10, 20, 30};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::reset();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        screen = SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(TTF_Init(), 0);
        clear();
    }
    void TearDown() override
    {
        TTF_Quit();
        SDL_Quit();
        screen = nullptr;
    }
    void clear() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, FILL.r, FILL.g, FILL.b)); }

    // Whether the screen shows exactly the solid-rendered `picture`'s opaque
    // pixels in `ink`, with its left edge at screen column x (which may lie
    // off the screen) and its top at y, and FILL elsewhere on those rows.
    static bool shows_at(SDL_Surface* picture, int x, int y, harness::rgb ink, int* inked)
    {
        *inked = 0;
        SDL_LockSurface(picture);
        bool ok = true;
        for (int row = 0; row < picture->h && ok; ++row) {
            const Uint8* bytes = static_cast<const Uint8*>(picture->pixels) + row * picture->pitch;
            for (int sx = 0; sx < WIDTH && ok; ++sx) {
                const int col = sx - x;
                const bool opaque = col >= 0 && col < picture->w && bytes[col] != 0;
                ok = harness::pixel(screen, sx, y + row) == (opaque ? ink : FILL);
                *inked += opaque;
            }
        }
        SDL_UnlockSurface(picture);
        return ok;
    }
};

// A 24-bit BMP of three pixels: the key colour, one step off it, and red.
std::string write_test_bmp(const std::string& dir)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    const Uint8 colours[3][3] = {{0, 255, 255}, {0, 254, 255}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i)
        harness::set_pixel_value(s, i, 0, SDL_MapRGB(s->format, colours[i][0], colours[i][1], colours[i][2]));
    const std::string path = dir + "/keyed.bmp";
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

TEST_F(Drawing, LoadImageMakesExactlyTheKeyColourTransparent)
{
    char dir[] = "/tmp/orbiduo-draw-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = write_test_bmp(dir);
    SDL_Surface* image = load_image(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->format->BitsPerPixel, screen->format->BitsPerPixel);  // converted once
    EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
    apply_surface(100, 50, image, screen, nullptr);
    EXPECT_EQ(harness::pixel(screen, 100, 50), FILL);  // (0, 255, 255) is not drawn
    EXPECT_EQ(harness::pixel(screen, 101, 50), (harness::rgb{0, 254, 255}));
    EXPECT_EQ(harness::pixel(screen, 102, 50), (harness::rgb{255, 0, 0}));
    SDL_FreeSurface(image);
    std::remove(path.c_str());
    rmdir(dir);
}

TEST_F(Drawing, AMissingImageIsNullAndDrawsNothing)
{
    SDL_Surface* image = load_image("/nonexistent/ball.bmp");
    EXPECT_EQ(image, nullptr);
    apply_surface(0, 0, image, screen, nullptr);
    SDL_Rect clip = {0, 0, 20, 20};
    apply_surface(5, 5, image, screen, &clip);
    for (int y = 0; y < HEIGHT; y += 7)
        for (int x = 0; x < WIDTH; x += 7)
            ASSERT_EQ(harness::pixel(screen, x, y), FILL);
}

TEST_F(Drawing, AClipDrawsOnlyTheAreaOfTheSourceAndOnlyWhatLiesInIt)
{
    // A 20x20 source: red, with its lower right quarter green.
    SDL_Surface* src = SDL_DisplayFormat(screen);
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 32, src->format->Rmask, src->format->Gmask,
                                              src->format->Bmask, 0);
    SDL_FreeSurface(src);
    SDL_FillRect(small, nullptr, SDL_MapRGB(small->format, 255, 0, 0));
    SDL_Rect quarter = {10, 10, 10, 10};
    SDL_FillRect(small, &quarter, SDL_MapRGB(small->format, 0, 255, 0));

    // The area reaches 90 pixels past the source's edge: only its 10x10
    // inside part is drawn, at the given point; the clip is left as it was.
    SDL_Rect clip = {10, 10, 100, 100};
    apply_surface(200, 100, small, screen, &clip);
    EXPECT_EQ(clip.x, 10);
    EXPECT_EQ(clip.w, 100);
    const harness::rgb green = {0, 255, 0};
    for (int y = 95; y < 215; ++y)
        for (int x = 195; x < 315; ++x) {
            const bool inside = x >= 200 && x < 210 && y >= 100 && y < 110;
            ASSERT_EQ(harness::pixel(screen, x, y), inside ? green : FILL) << x << "," << y;
        }
    SDL_FreeSurface(small);
}

TEST_F(Drawing, TextIsCentredOnTheGameWidthTruncatingTowardZero)
{
    ASSERT_EQ(chdir(ORBIDUO_GAME_DIR), 0);
    TTF_Font* font = TTF_OpenFont("b.ttf", 36);
    ASSERT_NE(font, nullptr);
    const SDL_Color colour = harness::text_colour(TEXT_COLOUR);
    struct centring {
        int width;
        int left;
    };
    // 700 pixels start 30 left of the screen, which shows their middle 640.
    const centring cases[] = {{101, 269}, {640, 0}, {641, 0}, {700, -30}};
    for (const centring& c : cases) {
        // A line of exactly that width, made of two narrow glyphs whose
        // widths reach every one of these in the game's text face.
        std::string text;
        for (int is = 0; is < 100 && text.empty(); ++is)
            for (int dots = 0; dots < 100 && text.empty(); ++dots) {
                const std::string candidate = std::string(is, 'i') + std::string(dots, '.');
                int w = 0, h = 0;
                if (!candidate.empty() && TTF_SizeText(font, candidate.c_str(), &w, &h) == 0 && w == c.width)
                    text = candidate;
            }
        ASSERT_FALSE(text.empty()) << "no line " << c.width << " pixels wide";
        clear();
        apply_centered_text(font, text, colour, 100);
        EXPECT_EQ(message, nullptr);  // released within the call
        SDL_Surface* line = TTF_RenderText_Solid(font, text.c_str(), colour);
        ASSERT_EQ(line->w, c.width);
        int inked = 0;
        EXPECT_TRUE(shows_at(line, c.left, 100, {colour.r, colour.g, colour.b}, &inked))
            << c.width << " wide, expected at " << c.left;
        EXPECT_GT(inked, 0);
        SDL_FreeSurface(line);
    }
    // Without a font nothing is drawn, and nothing crashes.
    clear();
    apply_centered_text(nullptr, "score : 0", colour, 0);
    for (int x = 0; x < WIDTH; x += 3)
        ASSERT_EQ(harness::pixel(screen, x, 20), FILL);
    TTF_CloseFont(font);
}

TEST(ScoreText, IsTheLabelFollowedByThePlainNumber)
{
    struct line {
        const char* label;
        int value;
        const char* text;
    };
    const line cases[] = {
        {"", 0, "0"},
        {"", -12, "-12"},
        {"score : ", 4870, "score : 4870"},
        {"level score : ", 5000, "level score : 5000"},
        {"level score : ", -407, "level score : -407"},
        {"", 1234567, "1234567"},  // no grouping
        {"", INT_MIN, "-2147483648"},
        {"", INT_MAX, "2147483647"},
    };
    for (const line& c : cases)
        EXPECT_EQ(format_score(c.label, c.value), c.text);
}

TEST(Timer, CountsMillisecondsSinceItsStartAcrossTheCountersWrap)
{
    harness::reset();
    TIMER t;
    harness::set_clock(500);
    EXPECT_EQ(t.get_ticks(), 500);  // not started: counted from the library's start
    struct span {
        Uint32 start;
        Uint32 elapsed;
    };
    const span cases[] = {{1000, 0}, {1000, 37}, {0xFFFFFFF0u, 32}, {0xFFFFFFFFu, 1}, {0x7FFFFFF0u, 100}};
    for (const span& c : cases) {
        harness::set_clock(c.start);
        t.start();
        harness::set_clock(c.start + c.elapsed);  // wraps where it must
        EXPECT_EQ(t.get_ticks(), static_cast<int>(c.elapsed)) << c.start;
        EXPECT_EQ(t.get_ticks(), static_cast<int>(c.elapsed)) << "reading changes nothing";
    }
}

}  // namespace
