// Spoiled data files: the game leaves out what it cannot load, warns once and plays on, within its memory; ordinary files of every kind load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bad_data_run.h"
#include "spoiled_file.h"

#include "files/composite_glyphs.h"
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
    bool loads;              // the library still takes the file
    const char* reason;      // part of the warning line when it does not
    bool grey_ball = false;  // a ball.bmp that loads is a grey square, not the good ball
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
    static const std::string font_busy = "loading its glyphs keeps FreeType busy for more than the " +
                                         std::to_string(FONT_LOAD_CPU_LIMIT_S) + " s of processor time";
    static const std::string too_deep = "the glyph of a space is made of components nested more than " +
                                        std::to_string(COMPOSITE_DEPTH_LIMIT) + " deep";
    static const std::string too_many =
        "the glyph of a space is made of more than " + std::to_string(COMPOSITE_LOADS_LIMIT) + " glyphs";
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
        // SDL_ttf would draw the second letter before the line's picture, in
        // memory it does not own.
        {"b.ttf", spoil::font_kerning_back, false, "would be drawn left of where the line starts"},
        {"b.ttf", spoil::font_woff_bomb, false, unpacks.c_str()},
        {"b.ttf", spoil::font_past_the_size_limit, false, font_too_large.c_str()},
        // A 24-megapixel picture loads, in 72 MB, and only its top left
        // 640x480 is kept.
        {"ball.bmp", spoil::bmp_photo_with_the_ball, true, ""},
        {"ball.bmp", spoil::bmp_past_the_byte_limit, false, bmp_too_long.c_str()},
        // The decoder draws every run until the end code: what the codes
        // draw is bounded by the picture's pixels and a run for each row.
        {"ball.bmp", spoil::bmp_rle8, true, "", true},
        {"ball.bmp", spoil::bmp_rle4, true, "", true},
        {"ball.bmp", spoil::bmp_rle_runs_to_the_bound, true, "", true},
        {"ball.bmp", spoil::bmp_rle_runs_past_the_bound, false,
         "its run-length codes draw more than the 4336 pixels a 16x16 picture takes"},
        {"b.ttf", spoil::font_cff, true, ""},
        // FreeType bounds neither the work of subroutines that each call
        // the next many times nor (before 2.14) the depth of composites.
        {"b.ttf", spoil::font_cff_subroutine_bomb, false, font_busy.c_str()},
        {"CRACKMAN.ttf", spoil::font_type1_subroutine_bomb, false, font_busy.c_str()},
        {"CRACKMAN.ttf", spoil::font_composite_chain, false, too_deep.c_str()},
        {"b.ttf", spoil::font_composites_to_the_depth_bound, true, ""},
        {"b.ttf", spoil::font_composites_past_the_depth_bound, false, too_deep.c_str()},
        {"b.ttf", spoil::font_composite_of_the_most_glyphs, true, ""},
        {"b.ttf", spoil::font_composite_of_a_glyph_more, false, too_many.c_str()},
        {"b.ttf", spoil::font_type1_segment_past_the_end, false,
         "its Type 1 segment at byte 0 claims 3845587385 bytes, more than the file holds"},
        {"b.ttf", spoil::font_woff2_past_freetype, false,
         "it unpacks to 31 MB, more than the 30 MB FreeType unpacks a WOFF2 font to"},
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
            {music, spoil::wav_fmt_past_the_end, false,
             "its \"fmt \" chunk claims 1677721616 bytes, and the file ends 3 bytes into it"},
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
            // libjpeg stops at the first scan header whose length does not
            // fit, and at a frame too large for the game.
            {picture, spoil::jpeg_scan_headers_reading_on, false, "JPEG loading error"},
            {picture, spoil::jpeg_huge_frame_of_scan_headers, false,
             "it claims to be 65535x65535 pixels, more than the 16383x65535 a picture can be"},
            {picture, spoil::jpeg_scans_after_a_stuffed_zero, false, too_much_work.c_str()},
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

// A file the game takes draws no warning; one it leaves out, one warning
// that names it and says why.
void expect_warnings(const run_result& r, const char* file, bool loads, const char* reason)
{
    const std::vector<std::string> warnings = r.warnings();
    if (loads) {
        EXPECT_TRUE(warnings.empty()) << r.err;
    } else {
        ASSERT_EQ(warnings.size(), 1u) << r.err;
        EXPECT_NE(warnings[0].find(std::string("cannot load ") + file), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(reason), std::string::npos) << warnings[0];
    }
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
    std::vector<harness::rgb> ball_pixels;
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
        if (flip == 6) {
            after_play = balls.find(screen);
            ball_pixels = {harness::pixel(screen, 30 + 8, 8), harness::pixel(screen, 620 + 8, 8)};
        }
    });
    const run_result r = run_capturing(copy.dir());
    const long peak_mb = peak_memory_mb();

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2})) << "flips of the title, play and end";
    EXPECT_LT(peak_mb, SPOILED_RUN_LIMIT_MB) << "MB at the peak";
    for (const char* f : DATA_FILES)
        EXPECT_EQ(r.holds(f), f != std::string(c.file) || c.loads) << f << " held";

    const std::vector<std::string> warnings = r.warnings();
    expect_warnings(r, c.file, c.loads, c.reason);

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
    if (file == "ball.bmp" && c.grey_ball) {
        EXPECT_EQ(ball_pixels, (std::vector<harness::rgb>{{128, 128, 128}, {128, 128, 128}}));
    } else if (file != "ball.bmp" || c.loads) {
        EXPECT_EQ(after_play, (places{{30, 0}, {620, 0}})) << show(after_play);
    } else if (!c.loads) {
        EXPECT_TRUE(after_play.empty()) << show(after_play);
    }
}

INSTANTIATE_TEST_SUITE_P(BadData, SpoiledFile, ::testing::ValuesIn(bad_cases()), case_name);
// A file that changes after the game checked it, as the decoder is about to
// read it: the decoder gets no more than the bytes there were, and what it
// reads is judged again.
struct changed_case {
    const char* file;
    spoil first;         // what the file is when the game checks it
    const char* change;  // what happens to it then
    bool loads;
    const char* reason;
};

void PrintTo(const changed_case& c, std::ostream* out) { *out << c.file << " " << c.change; }

// Writes content over the start of file, leaving its length as it was.
void overwrite(const fs::path& file, const bytes& content)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// The spoiled file's bytes, made in a folder of their own.
bytes spoiled_bytes(spoil how, const char* like)
{
    game_copy scratch;
    apply(how, scratch.dir() / like);
    return read_file(scratch.dir() / like);
}

void change(const changed_case& c, const fs::path& file)
{
    const std::string what = c.change;
    if (what == "grown_to_1_TB") {
        fs::resize_file(file, 1LL << 40);  // a hole the file system does not store
    } else if (what == "cut_to_a_third") {
        fs::resize_file(file, fs::file_size(file) / 3);
    } else if (what == "rewritten_as_100_full_scans") {
        overwrite(file, spoiled_bytes(spoil::jpeg_100_full_scans, c.file));
    } else if (what == "rewritten_with_longer_runs") {
        // Each row's run of 16 made one of 255, in as many bytes: its rows
        // are a run of 16 and a run of 255, then the row's end.
        bytes b = read_file(file);
        for (std::size_t row = 54 + 1024; row + 6 <= b.size(); row += 6)
            if (b[row] == 16)
                b[row] = 255;
        overwrite(file, b);
    } else {
        ADD_FAILURE() << "no such change: " << what;
    }
}

std::vector<changed_case> changed_cases()
{
    static const std::string changed = "it changed while the game read it, and its";
    return {
        {"bg.jpg", spoil::jpeg_without_its_end, "grown_to_1_TB", true, ""},
        {"bg.jpg", spoil::jpeg_without_its_end, "cut_to_a_third", true, ""},
        {"wall.jpg", spoil::jpeg_photo_baseline, "rewritten_as_100_full_scans", false, changed.c_str()},
        {"ball.bmp", spoil::bmp_rle8, "grown_to_1_TB", true, ""},
        {"ball.bmp", spoil::bmp_rle_runs_to_the_bound, "rewritten_with_longer_runs", false, changed.c_str()},
        {"ball.bmp", spoil::bmp_rle8, "cut_to_a_third", false, "Error reading from BMP"},
    };
}

class ChangedFile : public watched, public ::testing::WithParamInterface<changed_case> {};

TEST_P(ChangedFile, IsReadOnlyAsFarAsItWasChecked)
{
    const changed_case& c = GetParam();
    game_copy copy;
    apply(c.first, copy.dir() / c.file);
    harness::reset();
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    int changes = 0;
    harness::before_decoding([&](const std::string& file) {
        if (file == c.file && changes++ == 0)
            change(c, copy.dir() / c.file);
    });
    const run_result r = run_capturing(copy.dir());
    const long peak_mb = peak_memory_mb();
    std::printf("%s %s: %s; peak %ld MB, %.2f s of processor time\n", c.file, c.change,
                r.warnings().empty() ? "loads" : r.warnings()[0].c_str(), peak_mb, processor_seconds());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 2, 2}));
    EXPECT_LT(peak_mb, SPOILED_RUN_LIMIT_MB) << "MB at the peak";
    EXPECT_EQ(r.holds(c.file), c.loads);
    expect_warnings(r, c.file, c.loads, c.reason);
}

std::string changed_name(const ::testing::TestParamInfo<changed_case>& info)
{
    std::string name = std::string(info.param.file) + "_" + name_of(info.param.first) + "_" + info.param.change;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(BadData, ChangedFile, ::testing::ValuesIn(changed_cases()), changed_name);

}  // namespace

std::vector<std::pair<const char*, spoil>> bad_data::spoiled_files()
{
    std::vector<std::pair<const char*, spoil>> rows;
    for (const bad_case& c : bad_cases())
        rows.emplace_back(c.file, c.how);
    return rows;
}

namespace {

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

// A WOFF font whose header says it unpacks to all but 4 GB is refused by the
// figure it claims, told in full: a sum in 32 bits would wrap round to 0 MB.
TEST_F(Files, AFontThatClaimsToUnpackToFourGigabytesIsRefusedByThatFigure)
{
    game_copy copy;
    const fs::path font = copy.dir() / "b.ttf";
    bytes woff(44, 0);  // a WOFF header, and nothing after it
    const char signature[] = "wOFF";
    std::copy(signature, signature + 4, woff.begin());
    std::fill(woff.begin() + 16, woff.begin() + 20, 0xFF);  // the size it unpacks to
    std::ofstream(font, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(woff.data()), static_cast<std::streamsize>(woff.size()));
    testing::internal::CaptureStderr();
    TTF_Font* opened = open_font_warned(font.c_str(), 36);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, nullptr);
    EXPECT_NE(err.find("it unpacks to 4096 MB, more than the " + std::to_string(FONT_FILE_LIMIT_MB) +
                       " MB the game reads"),
              std::string::npos)
        << err;
}

// The music is read while it plays: a file cut short meanwhile reads to the
// end its view promised the mixer, silence where its samples went.
TEST_F(Files, MusicCutShortWhileItPlaysReadsOnAsSilence)
{
    game_copy copy;
    const fs::path wav = copy.dir() / "music.wav";
    const bytes before = read_file(wav);
    SDL_RWops* plain = open_music_file(wav.c_str());
    ASSERT_NE(plain, nullptr);
    const int size = SDL_RWseek(plain, 0, RW_SEEK_END);
    SDL_RWseek(plain, 0, RW_SEEK_SET);
    ASSERT_EQ(size, static_cast<int>(before.size()));  // the game's own music is shown as it is
    fs::resize_file(wav, before.size() / 2);
    bytes read(before.size() + 4096);
    std::size_t got = 0;
    for (int n; (n = SDL_RWread(plain, read.data() + got, 1, 4096)) > 0;)
        got += static_cast<std::size_t>(n);
    SDL_RWclose(plain);
    ASSERT_EQ(got, before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(before.size() / 2), read.begin()));
    EXPECT_TRUE(std::all_of(read.begin() + static_cast<long>(before.size() / 2),
                            read.begin() + static_cast<long>(got), [](unsigned char b) { return b == 0; }));
}

}  // namespace
