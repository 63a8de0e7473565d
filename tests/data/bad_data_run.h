// Running the real game on a spoiled copy of its folder, and judging what it showed: its status, warnings, call log, balls, memory and time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SDL.h"

#include "harness.h"
#include "spoiled_file.h"

#include "shared/globals.h"

namespace bad_data {

namespace fs = std::filesystem;

inline const char* const DATA_FILES[] = {"ball.bmp", "wall.jpg",  "bg.jpg", "CRACKMAN.ttf",
                                         "b.ttf",    "music.wav", "end.wav"};
inline const SDL_Color TEXTCOLOR = harness::text_colour(TEXT_COLOUR);
inline const SDL_Color TEXTCOLOR2 = harness::text_colour(TEXT_COLOUR2);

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
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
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
run_result run_capturing(const fs::path& dir);

// Where whole balls are drawn on the screen, found by the opaque pixels of the
// good ball picture.
class ball_finder {
public:
    // With red and blue traded, for a picture the loader reads so.
    explicit ball_finder(bool red_blue_swapped = false) : swapped_(red_blue_swapped) {}
    std::vector<std::pair<int, int>> find(SDL_Surface* screen);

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
        const harness::rgb key = harness::pixel_of(KEY_COLOUR);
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

std::string show(const places& p);

// The most memory a spoiled file may cost the game, start-up to exit, in MB.
// Under AddressSanitizer, the game's memory comes with a shadow byte for
// every 8, and the sanitizer's own memory: its quarantine of freed memory is
// cut to QUARANTINE_MB (see bad_data_run.cpp), or it would hold each large
// picture the game has freed.
#if defined(__SANITIZE_ADDRESS__)
#define BAD_DATA_QUARANTINE_MB 32
constexpr long QUARANTINE_MB = BAD_DATA_QUARANTINE_MB;
constexpr long SPOILED_RUN_LIMIT_MB = 300 * 9 / 8 + QUARANTINE_MB;
#else
constexpr long SPOILED_RUN_LIMIT_MB = 300;
#endif

// The most resident memory this process has held, in MB: each case runs in a
// process of its own.
long peak_memory_mb();
// The processor time this process has used, in seconds.
double processor_seconds();

// A hang inside a library call makes no flips, so the harness cannot catch
// it. The work of a case (making its spoiled files, the game's start-up, its
// frames and shutdown) costs at most CASE_WORK_S of processor time, the
// minute of play with an arrow held under the sanitizers the most. A case
// that has used CASE_CPU_LIMIT_S of it is spinning, and one still at it after
// CASE_WALL_LIMIT_S without that is blocked. Either way it ends with a message
// that says how long it had taken. Processor time is what load does not
// stretch; the wall clock only backs it up, close to ctest's own limit.
// Under an emulator, the build gives the factor by which the game runs slower
// (ORBIDUO_TIME_SCALE), and every figure here stretches by it.
#ifndef ORBIDUO_TIME_SCALE
#define ORBIDUO_TIME_SCALE 1
#endif
constexpr double CASE_WORK_S = 8 * ORBIDUO_TIME_SCALE;
constexpr double CASE_CPU_LIMIT_S = 10 * CASE_WORK_S;
constexpr unsigned CASE_WALL_LIMIT_S = 270 * ORBIDUO_TIME_SCALE;

// The spoiled files of the bad-data table (bad_data_test.cpp), each as the
// data file it spoils and how.
std::vector<std::pair<const char*, spoil>> spoiled_files();

class watched : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace bad_data
