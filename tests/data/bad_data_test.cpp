// Spoiled data files: the game leaves out what it cannot load, warns once and plays on, within its memory; ordinary files of every kind load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bad_data_run.h"
#include "spoiled_file.h"

#include "files/font_file.h"
#include "files/music.h"
#include "files/picture_file.h"

namespace {

using namespace bad_data;
using harness::queue;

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
    const char* const not_a_font = "it is not a TrueType, OpenType, WOFF or Type 1 font";
    const char* const unreadable_font = "Couldn't load font file";
    const char* const not_wave = "it is not a WAV file";
    const std::string font_limit = " " + std::to_string(FONT_FILE_LIMIT_MB) + " MB the game reads";
    static const std::string two_letters =
        "pixels wide, more than the " + std::to_string(2 * GLYPH_SIDE_LIMIT) + " the game takes for two letters";
    static const std::string unpacks = "it unpacks to 321 MB, more than the" + font_limit;
    static const std::string font_too_large = "it is larger than the" + font_limit;
    static const std::string too_many_chunks =
        "it has more than " + std::to_string(WAV_CHUNK_LIMIT) + " chunks before its samples";
    const std::string picture_limit = std::to_string(PICTURE_MEMORY_LIMIT_MB) + " MB the game gives a picture";
    static const std::string too_large =
        "decoding its 16000x16000 pixels would take 733 MB, more than the " + picture_limit;
    static const std::string cmyk_too_large =
        "decoding its 6000x4000 pixels would take 275 MB, more than the " + picture_limit;
    static const std::string too_wide = "it claims to be 16384x8 pixels, more than the " +
                                        std::to_string(PICTURE_WIDTH_LIMIT) + "x" +
                                        std::to_string(PICTURE_HEIGHT_LIMIT) + " a picture can be";
    static const std::string bmp_too_long = "it is larger than the " + std::to_string(BMP_BYTE_LIMIT >> 20) +
                                            " MB a BMP picture the game takes can be";
    static const std::string too_long =
        "it runs on for more than " + std::to_string(JPEG_BYTE_LIMIT >> 20) + " MB before its end";
    static const std::string too_much_work =
        "million pixels, more than the " + std::to_string(JPEG_WORK_LIMIT / 1000000) + " million the game takes)";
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
        {"b.ttf", spoil::png_huge_gama, false,
         "it is a PNG picture, not a TrueType, OpenType, WOFF or Type 1 font"},
        // Fonts FreeType reads besides TrueType and OpenType.
        {"b.ttf", spoil::font_woff, true, ""},
        {"b.ttf", spoil::font_woff2, true, ""},
        {"b.ttf", spoil::font_type1, true, ""},
        {"CRACKMAN.ttf", spoil::font_woff2, true, ""},
        // Letters of thousands of pixels: SDL_ttf makes a picture as large
        // as each, gigabytes in all.
        {"b.ttf", spoil::font_em_of_16, false, "at 36 points its"},
        {"CRACKMAN.ttf", spoil::font_em_of_16, false, "at 76 points its"},
        {"b.ttf", spoil::font_huge_kerning, false, two_letters.c_str()},
        {"b.ttf", spoil::font_woff_bomb, false, unpacks.c_str()},
        {"b.ttf", spoil::font_past_the_size_limit, false, font_too_large.c_str()},
        // A 24-megapixel picture loads, in 72 MB, and only its top left
        // 640x480 is kept.
        {"ball.bmp", spoil::bmp_photo_with_the_ball, true, ""},
        {"ball.bmp", spoil::bmp_past_the_byte_limit, false, bmp_too_long.c_str()},
    };
    for (const char* music : {"music.wav", "end.wav"}) {
        const std::vector<bad_case> rows = {
            {music, spoil::missing, false, missing},
            {music, spoil::empty, false, "it is empty"},
            {music, spoil::random_bytes, false, not_wave},
            {music, spoil::third, true, ""},  // the samples that are there play
            {music, spoil::wav_float, false, "its samples are stored as floating-point numbers"},
            {music, spoil::wav_extensible_float, false, "its samples are stored as floating-point numbers"},
            // The mixer reads only the plain header the game makes, so
            // chunks it mishandles never reach it.
            {music, spoil::wav_junk_first, true, ""},
            {music, spoil::wav_list_first, true, ""},
            {music, spoil::wav_300_mb_list_first, true, ""},
            {music, spoil::wav_data_past_end, true, ""},
            {music, spoil::wav_huge_data, true, ""},
            {music, spoil::wav_odd_list_padded, true, ""},
            {music, spoil::wav_odd_chunk_padded, true, ""},
            {music, spoil::wav_odd_chunk_unpadded, true, ""},
            {music, spoil::wav_extensible_pcm, true, ""},
            {music, spoil::wav_24_bit_6_channels, true, ""},
            {music, spoil::wav_32_bit, true, ""},
            {music, spoil::wav_fmt_of_4_bytes, false, "its \"fmt \" chunk is 4 bytes, too short"},
            {music, spoil::wav_nonsense_format, false, "which does not add up"},
            {music, spoil::wav_million_empty_chunks, false, too_many_chunks.c_str()},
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
            {picture, spoil::gif_zero_width, false,
             bmp ? "it is a GIF picture, not a BMP picture" : "it is a GIF picture, not a JPEG picture"},
            {picture, spoil::xpm_undefined_pixel, false,
             bmp ? "it is an XPM picture, not a BMP picture" : "it is an XPM picture, not a JPEG picture"},
            {picture, spoil::png_huge_gama, false,
             bmp ? "it is a PNG picture, not a BMP picture" : "it is a PNG picture, not a JPEG picture"},
        };
        cases.insert(cases.end(), rows.begin(), rows.end());
    }
    for (const char* picture : {"wall.jpg", "bg.jpg"}) {
        const std::vector<bad_case> rows = {
            {picture, spoil::jpeg_16000_square, false, too_large.c_str()},
            {picture, spoil::jpeg_with_100000_scans, false, too_much_work.c_str()},
            {picture, spoil::jpeg_scan_past_2_gb, false, too_long.c_str()},
            {picture, spoil::jpeg_wider_than_sdl, false, too_wide.c_str()},
        };
        cases.insert(cases.end(), rows.begin(), rows.end());
    }
    const std::vector<bad_case> jpeg_rows = {
        // Ordinary photos of 24 megapixels: 216 MB to decode (progressive,
        // without colour subsampling) and 72 MB (baseline).
        {"bg.jpg", spoil::jpeg_photo_progressive, true, ""},
        {"wall.jpg", spoil::jpeg_photo_baseline, true, ""},
        {"bg.jpg", spoil::jpeg_cmyk, true, ""},
        {"wall.jpg", spoil::jpeg_cmyk_photo_progressive, false, cmyk_too_large.c_str()},
        {"bg.jpg", spoil::jpeg_of_100_scans, true, ""},
        {"wall.jpg", spoil::jpeg_of_a_million_tiny_scans, true, ""},
        {"bg.jpg", spoil::jpeg_at_the_work_limit, true, ""},
        {"bg.jpg", spoil::jpeg_past_the_work_limit, false, too_much_work.c_str()},
        {"wall.jpg", spoil::jpeg_100_full_scans, false, too_much_work.c_str()},
    };
    cases.insert(cases.end(), jpeg_rows.begin(), jpeg_rows.end());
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
    // SDL_image 1.2 reads a BMP whose header length it does not know with the
    // colour masks of a little-endian machine: on a big-endian one the ball
    // comes out with its red and blue traded.
    ball_finder balls(SDL_BYTEORDER == SDL_BIG_ENDIAN && c.how == spoil::bmp_header_size);
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0) {
            title_shown =
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "Click to start!", TEXTCOLOR2, 440);
            heading_shown =
                harness::shows_text(screen, good("CRACKMAN.ttf").c_str(), 76, "ORBIDUO", TEXTCOLOR, 50);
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
        EXPECT_NE(warnings[0].find(std::string("cannot load ") + c.file), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }

    std::printf("%s %s: %s; title line %s, heading %s, balls at %s; peak %ld MB, %.2f s of processor time\n",
                c.file, name_of(c.how), warnings.empty() ? "loads" : warnings[0].c_str(),
                title_shown ? "shown" : "not shown", heading_shown ? "shown" : "not shown",
                show(after_play).c_str(), peak_mb, processor_seconds());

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

class Files : public watched {};

// Both pictures as large as ordinary photos come, 24 megapixels and
// progressive in libjpeg's 10 scans without colour subsampling, the most an
// ordinary photo of that size takes to decode: the game decodes one at a
// time and keeps of each only what the screen can show.
TEST_F(Files, TwoLargePhotosLoadWithinTheGamesMemory)
{
    game_copy copy;
    apply(spoil::jpeg_photo_progressive, copy.dir() / "bg.jpg");
    apply(spoil::jpeg_photo_progressive, copy.dir() / "wall.jpg");
    harness::reset();
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    std::vector<std::string> wrong;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        // The photos are of one grey: the background shows it where nothing
        // else is drawn, and so does each wall of level 0.
        const harness::rgb background = harness::pixel(screen, 320, 300), wall = harness::pixel(screen, 352, 100);
        if (flip == 1 && !(background.r == background.g && background.g == background.b && background.r > 100 &&
                           background == wall))
            wrong.push_back("play shows the background as " + testing::PrintToString(background) +
                            " and a wall as " + testing::PrintToString(wall));
        if (flip == 1 && (wall_text == nullptr || bg == nullptr))
            wrong.push_back("a picture is missing");
        else if (flip == 1 &&
                 (wall_text->w != WIDTH || wall_text->h != HEIGHT || bg->w != WIDTH || bg->h != HEIGHT))
            wrong.push_back("the pictures are kept whole");
    });
    const run_result r = run_capturing(copy.dir());
    const long peak_mb = peak_memory_mb();
    std::printf("peak %ld MB, %.2f s of processor time\n", peak_mb, processor_seconds());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(r.warnings().empty()) << r.err;
    EXPECT_TRUE(r.holds("bg.jpg") && r.holds("wall.jpg"));
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_LT(peak_mb, SPOILED_RUN_LIMIT_MB) << "MB at the peak";
}

// The fonts are read whole when the game opens them: emptied or rewritten
// while it runs, they still draw every line of play and of the end screen,
// letters the title never used among them.
TEST_F(Files, FontsChangedWhileTheGameRunsStillDraw)
{
    game_copy copy;
    harness::reset();
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(3, harness::key_down(SDLK_ESCAPE));
    queue(5, harness::mouse_down(SDL_BUTTON_LEFT));
    bool score_shown = false, end_shown = false;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0) {
            fs::resize_file(copy.dir() / "b.ttf", 0);
            apply(spoil::random_bytes, copy.dir() / "CRACKMAN.ttf");
        }
        if (flip == 2)
            score_shown =
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "level score : 4999", TEXTCOLOR, 25);
        if (flip == 4)
            end_shown =
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "thanks for playing", TEXTCOLOR2, 340) &&
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "Your score:", TEXTCOLOR, 150);
    });
    const run_result r = run_capturing(copy.dir());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(r.warnings().empty()) << r.err;
    EXPECT_TRUE(score_shown);
    EXPECT_TRUE(end_shown);
}

}  // namespace
