// Play frames whose still part is copied from the level's composed picture, compared whole, byte for byte, with the same frames drawn piece by piece over the last such frame, through whole replayed games.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include "SDL.h"

#include "files/picture_file.h"
#include "harness.h"
#include "image_files.h"
#include "screens/screens.h"
#include "screens/still_picture.h"
#include "shared/globals.h"
#include "winning_script.h"

// The link redirects the entry function's call of draw_play_screen here, and
// the game's own SDL_CreateRGBSurface calls, made only to compose.
extern "C" {
void __real_draw_play_screen(play_state& play, const fonts_and_colors& look);
void __wrap_draw_play_screen(play_state& play, const fonts_and_colors& look);
SDL_Surface* __real_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                         Uint32 a);
SDL_Surface* __wrap_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                         Uint32 a);
}

namespace {

namespace fs = std::filesystem;

// What the frames of one game showed.
struct frames_seen {
    int frames = 0;     // play frames drawn
    int differing = 0;  // of them, not byte-identical to the frame drawn piece by piece
    std::string first_difference;
    int copied = 0;                // frames whose still part was copied from a composed picture
    std::vector<int> composed_at;  // the frames in which a picture was composed
    std::vector<int> level_at;     // the level each frame showed (LEVEL_COUNT once all are won)
};

// The screen as drawing every frame piece by piece leaves it: started as a
// copy of the screen before play's first frame, and drawn over from there on
// exactly as the screen was before play frames copied their still part.
SDL_Surface* shadow = nullptr;
frames_seen seen;
bool drawing_a_frame = false;
int surfaces_made_in_frame = 0;

SDL_Surface* raw_copy(SDL_Surface* s)
{
    const SDL_PixelFormat& f = *s->format;
    SDL_Surface* copy =
        __real_SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * f.BytesPerPixel);
    return copy;
}

// The first pixel whose bytes differ, or an empty string.
std::string first_difference(SDL_Surface* game, SDL_Surface* expected)
{
    const int bytes = game->format->BytesPerPixel;
    for (int y = 0; y < game->h; ++y) {
        const Uint8* a = static_cast<const Uint8*>(game->pixels) + y * game->pitch;
        const Uint8* b = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
        if (std::memcmp(a, b, static_cast<size_t>(game->w) * bytes) == 0)
            continue;
        for (int x = 0; x < game->w; ++x)
            if (std::memcmp(a + x * bytes, b + x * bytes, bytes) != 0) {
                Uint32 va = 0, vb = 0;
                std::memcpy(&va, a + x * bytes, bytes);
                std::memcpy(&vb, b + x * bytes, bytes);
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is 0x" << std::hex << va << ", drawn piece by piece 0x"
                    << vb;
                return out.str();
            }
    }
    return "";
}

}  // namespace

SDL_Surface* __wrap_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                         Uint32 a)
{
    if (drawing_a_frame)
        ++surfaces_made_in_frame;
    return __real_SDL_CreateRGBSurface(flags, w, h, depth, r, g, b, a);
}

void __wrap_draw_play_screen(play_state& play, const fonts_and_colors& look)
{
    if (shadow == nullptr)
        shadow = raw_copy(screen);
    SDL_Surface* const game_screen = screen;
    screen = shadow;
    compose_still_pictures(false);
    __real_draw_play_screen(play, look);
    compose_still_pictures(true);
    screen = game_screen;

    surfaces_made_in_frame = 0;
    drawing_a_frame = true;
    __real_draw_play_screen(play, look);
    drawing_a_frame = false;

    const int frame = seen.frames++;
    const int level = level_in_play(play) ? play.C_Level : LEVEL_COUNT;
    seen.level_at.push_back(level);
    if (surfaces_made_in_frame > 0)
        seen.composed_at.push_back(frame);
    if (still.picture != nullptr && still.level == level)
        ++seen.copied;
    const std::string difference = first_difference(screen, shadow);
    if (!difference.empty() && seen.differing++ == 0)
        seen.first_difference =
            "play frame " + std::to_string(frame) + " (level " + std::to_string(level) + "): " + difference;
}

namespace {

void start_watching()
{
    seen = frames_seen();
    SDL_FreeSurface(shadow);
    shadow = nullptr;
}

void stop_watching()
{
    SDL_FreeSurface(shadow);
    shadow = nullptr;
}

// The frames in which the level shown changed, the first frame included.
std::vector<int> level_changes(const frames_seen& s)
{
    std::vector<int> at;
    for (size_t f = 0; f < s.level_at.size(); ++f)
        if (f == 0 || s.level_at[f] != s.level_at[f - 1])
            at.push_back(static_cast<int>(f));
    return at;
}

class StillPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = load_winning_script();
        start_watching();
    }
    void TearDown() override { stop_watching(); }

    winning_script script;
};

TEST_F(StillPicture, EveryFrameOfTheWinningGameIsTheFrameDrawnPieceByPiece)
{
    harness::reset();
    queue_winning_script(script, script.total_frames);
    harness::queue(script.total_frames + 3, harness::mouse_down(SDL_BUTTON_LEFT));
    ASSERT_EQ(harness::run_game(), 0);
    ASSERT_EQ(score, script.expected_score) << "the script no longer wins the game";

    EXPECT_EQ(seen.frames, script.total_frames);
    EXPECT_EQ(seen.differing, 0) << seen.first_difference;
    // A picture for each level and one for the frame that wins the tenth, each
    // composed in the first frame that shows it, and copied in every frame.
    EXPECT_EQ(seen.copied, seen.frames);
    const std::vector<int> changes = level_changes(seen);
    EXPECT_EQ(changes.size(), static_cast<size_t>(LEVEL_COUNT + 1));
    EXPECT_EQ(seen.composed_at, changes);
    EXPECT_EQ(seen.level_at.back(), LEVEL_COUNT);
    EXPECT_EQ(still.picture, nullptr) << "the composed picture outlived the game";
}

// Level 0 won, an arrow held from the won level's first frame into the
// next, and Escape in the middle of level 1: the balls move from their start
// points while ball 2's outline still stands where level 0 was won.
TEST_F(StillPicture, AGameLeftInTheMiddleOfALevelShowsTheFramesDrawnPieceByPiece)
{
    const int won = script.frames_per_level[0] - 1;  // play frame f polls in pass f + 1
    harness::reset();
    queue_winning_script(script, won + 1);
    harness::queue(won + 2, harness::key_down(SDLK_DOWN));
    harness::queue(won + 40, harness::key_up(SDLK_DOWN));
    harness::queue(won + 60, harness::key_down(SDLK_ESCAPE));
    harness::queue(won + 64, harness::mouse_down(SDL_BUTTON_LEFT));
    ASSERT_EQ(harness::run_game(), 0);

    ASSERT_EQ(seen.frames, won + 60);
    EXPECT_EQ(seen.level_at[won - 1], 0);
    EXPECT_EQ(seen.level_at[won], 1);
    EXPECT_EQ(seen.level_at.back(), 1);
    EXPECT_EQ(seen.differing, 0) << seen.first_difference;
    EXPECT_EQ(seen.copied, seen.frames);
    EXPECT_EQ(seen.composed_at, (std::vector<int>{0, won}));
}

// Written with the JPEG library itself: its encoder rounds the colour key's
// chroma so that it decodes exactly, where the artwork's encoder is one off.
bool write_exact_jpeg(const std::string& path, const gen::rgb_image& image)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(&image.pixels[static_cast<size_t>(cinfo.next_scanline) * image.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// Game folders with one picture changed. A background that leaves pixels
// undrawn lets the last frame show through there, trails of the balls and
// the text included; those frames are drawn piece by piece, as before, and
// the others copy their still part.
struct artwork_case {
    const char* name;
    const char* changed;  // the picture replaced or left out
    int w, h;             // its size; 0 leaves it out
    bool key_holes;       // a block of the colour key in the middle
    bool copied;
};

void PrintTo(const artwork_case& c, std::ostream* out) { *out << c.name; }

const artwork_case ARTWORK[] = {
    {"no_background", "bg.jpg", 0, 0, false, false},
    {"background_smaller_than_the_screen", "bg.jpg", 320, 240, false, false},
    {"background_with_a_hole_of_the_colour_key", "bg.jpg", WIDTH, HEIGHT, true, false},
    {"flat_background_covering_the_screen", "bg.jpg", WIDTH, HEIGHT, false, true},
    {"no_wall_texture", "wall.jpg", 0, 0, false, true},
    {"wall_texture_smaller_than_the_screen", "wall.jpg", 200, 150, false, true},
};

class StillPictureArtwork : public ::testing::TestWithParam<artwork_case> {
protected:
    void SetUp() override
    {
        start_watching();
        std::string pattern = (fs::temp_directory_path() / "orbiduo-still-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        const artwork_case& c = GetParam();
        for (const auto& entry : fs::directory_iterator(ORBIDUO_GAME_DIR))
            if (entry.path().filename() != c.changed)
                fs::create_symlink(entry.path(), dir / entry.path().filename());
        if (c.w > 0)
            write_picture(dir / c.changed, c);
    }
    void TearDown() override
    {
        stop_watching();
        fs::remove_all(dir);
    }

    // A flat grey picture, with a block of exactly the colour key when asked
    // (under ball 1's way down in level 0 and 1). The JPEG library keeps flat
    // blocks exactly at quality 100 without chroma subsampling, which is
    // checked on the decoded picture.
    static void write_picture(const fs::path& file, const artwork_case& c)
    {
        const gen::rgb grey = {90, 90, 90}, key = {KEY_COLOUR.r, KEY_COLOUR.g, KEY_COLOUR.b};
        gen::rgb_image image(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                image.set(x, y, c.key_holes && x < 32 && y >= 32 && y < 96 ? key : grey);
        ASSERT_TRUE(write_exact_jpeg(file.string(), image)) << file;
        SDL_Surface* back = read_picture(file.c_str(), WIDTH, HEIGHT);
        ASSERT_NE(back, nullptr) << file;
        EXPECT_EQ(harness::pixel(back, 0, 0), (harness::rgb{90, 90, 90}));
        if (c.key_holes) {
            EXPECT_EQ(harness::pixel(back, 16, 64), harness::pixel_of(KEY_COLOUR)) << "no hole of the key";
        }
        SDL_FreeSurface(back);
    }

    fs::path dir;
};

TEST_P(StillPictureArtwork, FramesAreTheFramesDrawnPieceByPiece)
{
    const winning_script script = load_winning_script();
    const int won = script.frames_per_level[0] - 1;
    harness::options opts;
    opts.real_flip = false;
    harness::reset(opts);
    // Level 0 as the solver wins it, then into level 1 with Down held, and
    // Escape there.
    queue_winning_script(script, won + 1);
    harness::queue(won + 2, harness::key_down(SDLK_DOWN));
    harness::queue(won + 30, harness::key_down(SDLK_ESCAPE));
    harness::queue(won + 34, harness::mouse_down(SDL_BUTTON_LEFT));
    ASSERT_EQ(harness::run_game(dir.string()), 0);

    ASSERT_EQ(seen.frames, won + 30);
    EXPECT_EQ(seen.level_at.back(), 1) << "level 0 was not won";
    EXPECT_EQ(seen.differing, 0) << seen.first_difference;
    EXPECT_EQ(seen.copied, GetParam().copied ? seen.frames : 0);
    // Whether a picture can stand in is settled once a level, not every frame.
    for (int frame : seen.composed_at)
        EXPECT_TRUE(frame == 0 || frame == won) << "composed again in play frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(Cases, StillPictureArtwork, ::testing::ValuesIn(ARTWORK),
                         [](const ::testing::TestParamInfo<artwork_case>& info) { return info.param.name; });

}  // namespace
