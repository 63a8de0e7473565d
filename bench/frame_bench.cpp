// Frame cost on SDL's dummy driver: play frames, a title pass, the bare SDL work a frame needs and the floor in alternating turns, the colour key's two blits, and the allocations per frame.
//
// Run it from anywhere; it plays from the game folder. Google Benchmark's own
// flags apply, plus --turns=N (the turns of every ratio, 100 by default) and
// --frames=N (the length of the budget and allocation runs, 1000 by default).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"

#include "alloc_count.h"
#include "draw.h"
#include "globals.h"
#include "play.h"
#include "screens.h"
#include "turns.h"

namespace {

const int LEVELS_MEASURED[] = {0, 4, 9};  // the first, the largest wall, the most walls (57)

fonts_and_colors look;
SDL_Surface* plain_bg = nullptr;  // bg without its colour key: the cheapest full-screen copy
play_state play;
bool quit = false;

void put_on_level(int level)
{
    play = play_state();
    play.C_Level = level;
    place_balls(play);
    // The outlines follow the balls only at their first move; one frame's
    // rules put them there, so every measured frame is alike.
    play_step(play, quit);
    prescore = LEVEL_SCORE;
    score = 0;
}

// One play frame as the play loop runs it, up to where it would sleep. No
// event is queued, so both balls stand on their start points: every overlap
// test then runs to its end, the most collision work a frame can do.
void play_frame()
{
    SDL_Event event;
    fps.start();
    while (SDL_PollEvent(&event))
        play_input(play, event, quit);
    if (play_step(play, quit))
        std::fprintf(stderr, "bench: a level was won, the frames are no longer alike\n");
    draw_play_screen(play, look);
    SDL_Flip(screen);
    benchmark::DoNotOptimize(frame_rest(fps.get_ticks()));
}

// The same frame without its flip.
void play_frame_unflipped()
{
    SDL_Event event;
    fps.start();
    while (SDL_PollEvent(&event))
        play_input(play, event, quit);
    play_step(play, quit);
    draw_play_screen(play, look);
    benchmark::DoNotOptimize(frame_rest(fps.get_ticks()));
}

void title_pass()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    draw_title_screen(look);
    SDL_Flip(screen);
}

void blit_at(SDL_Surface* src, SDL_Rect* clip, int x, int y)
{
    SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(src, clip, screen, &at);
}

void bare_text(int y, const char* label, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", label, value);
    SDL_Surface* line = TTF_RenderText_Solid(look.font2, text, look.textcolor);
    blit_at(line, nullptr, (WIDTH - line->w) / 2, y);
    SDL_FreeSurface(line);
}

// The SDL calls a frame's rules need and nothing else: the poll and the two
// clock readings, the keyed background, each wall through the texture, the
// finish fill, both balls, the two score lines and (when flip) the flip.
void bare_frame(int level, int ball_x[2], int ball_y[2], bool flip)
{
    SDL_Event event;
    SDL_PollEvent(&event);
    benchmark::DoNotOptimize(SDL_GetTicks());
    blit_at(bg, nullptr, 0, 0);
    for (SDL_Rect& wall : levels[level]) {
        SDL_Rect clip = wall;
        blit_at(wall_text, &clip, wall.x, wall.y);
    }
    SDL_Rect area = finish[level];
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, 200, 30, 240));
    blit_at(ball, nullptr, ball_x[0], ball_y[0]);
    blit_at(ball, nullptr, ball_x[1], ball_y[1]);
    bare_text(0, "score : ", score);
    bare_text(25, "level score : ", prescore);
    if (flip)
        SDL_Flip(screen);
    benchmark::DoNotOptimize(SDL_GetTicks());
}

void ball_corners(int level, int x[2], int y[2])
{
    x[0] = start_pos[level].x;
    y[0] = start_pos[level].y;
    x[1] = start_pos[level].x2;
    y[1] = start_pos[level].y2;
}

// ---- the benchmarks

void BM_floor(benchmark::State& state)
{
    for (auto _ : state) {
        blit_at(plain_bg, nullptr, 0, 0);
        SDL_Flip(screen);
    }
}
BENCHMARK(BM_floor)->Name("floor (plain background copy + flip)");

void BM_flip(benchmark::State& state)
{
    for (auto _ : state)
        SDL_Flip(screen);
}
BENCHMARK(BM_flip)->Name("flip");

void BM_title(benchmark::State& state)
{
    for (auto _ : state)
        title_pass();
}
BENCHMARK(BM_title)->Name("title pass");

void BM_play_frame(benchmark::State& state)
{
    put_on_level(static_cast<int>(state.range(0)));
    for (auto _ : state)
        play_frame();
}
BENCHMARK(BM_play_frame)->Name("play frame")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

void BM_bare_frame(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    put_on_level(level);
    int x[2], y[2];
    ball_corners(level, x, y);
    for (auto _ : state)
        bare_frame(level, x, y, true);
}
BENCHMARK(BM_bare_frame)->Name("bare SDL frame")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

// The same pair without the flip, whose cost and noise would otherwise hide
// the game's own share.
void BM_play_draw(benchmark::State& state)
{
    put_on_level(static_cast<int>(state.range(0)));
    for (auto _ : state)
        play_frame_unflipped();
}
BENCHMARK(BM_play_draw)->Name("play frame without flip")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

void BM_bare_draw(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    put_on_level(level);
    int x[2], y[2];
    ball_corners(level, x, y);
    for (auto _ : state)
        bare_frame(level, x, y, false);
}
BENCHMARK(BM_bare_draw)->Name("bare SDL frame without flip")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

// The rules alone: the two moves and the finish test, with their list copies.
void BM_rules(benchmark::State& state)
{
    put_on_level(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(play_step(play, quit));
}
BENCHMARK(BM_rules)->Name("rules (moves + finish test)")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

// What the rules' by-value lists cost: the copies one frame makes while
// neither ball is on the finish, made and dropped. Each move copies the walls
// three times and outlines seven times (its two arguments, then both lists
// again at each of its four overlap tests); the finish test copies one
// outline, or two when the first ball is on the finish.
void BM_rule_copies(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    put_on_level(level);
    const std::vector<SDL_Rect>& walls = levels[level];
    const std::vector<SDL_Rect>& boxes = play.myBall.call_c_boxes();
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) {
            std::vector<SDL_Rect> copy(walls);
            benchmark::DoNotOptimize(copy.data());
        }
        for (int i = 0; i < 15; ++i) {
            std::vector<SDL_Rect> copy(boxes);
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_rule_copies)->Name("rule list copies (6 walls + 15 outlines)")->ArgName("level")->Arg(0)->Arg(4)->Arg(9);

void BM_score_text(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_score("score : ", score));
        benchmark::DoNotOptimize(format_score("level score : ", prescore));
    }
}
BENCHMARK(BM_score_text)->Name("format_score x2");

// The background's blit, on a copy of it with the given colour-key flags.
void BM_background(benchmark::State& state, Uint32 flags)
{
    SDL_Surface* copy = SDL_DisplayFormat(bg);
    SDL_SetColorKey(copy, flags, bg->format->colorkey);
    for (auto _ : state)
        blit_at(copy, nullptr, 0, 0);
    SDL_FreeSurface(copy);
}
BENCHMARK_CAPTURE(BM_background, plain, 0)->Name("background blit, plain");
BENCHMARK_CAPTURE(BM_background, keyed, SDL_SRCCOLORKEY)->Name("background blit, keyed");
BENCHMARK_CAPTURE(BM_background, rle, SDL_SRCCOLORKEY | SDL_RLEACCEL)
    ->Name("background blit, keyed, run-length accelerated");

// ---- the separately timed figures

// Keeps each benchmark's median (or its one run) for the table at the end.
class summary_reporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that saved figures read plainly.
    summary_reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const double us = run.GetAdjustedRealTime() * unit_in_us(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = us;
            else if (run.run_type == Run::RT_Iteration)
                singles_[name].push_back(us);
        }
    }

    // Microseconds per iteration: the median over repetitions when there
    // were several, or -1 when the benchmark did not run.
    double us(const std::string& name) const
    {
        auto m = medians_.find(name);
        if (m != medians_.end())
            return m->second;
        auto s = singles_.find(name);
        if (s == singles_.end() || s->second.empty())
            return -1;
        std::vector<double> v = s->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    static double unit_in_us(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-3;
        case benchmark::kMicrosecond: return 1;
        case benchmark::kMillisecond: return 1e3;
        default: return 1e6;
        }
    }
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> singles_;
};

std::string level_name(const char* base, int level) { return std::string(base) + "/level:" + std::to_string(level); }

// Absolute times only: separately timed runs follow the machine's load from
// one second to the next, so no ratio is taken between them.
void print_summary(const summary_reporter& r)
{
    std::printf("\n== Separately timed (Google Benchmark, median us); the ratios come from the turns below\n");
    auto row = [&](const std::string& label, const std::string& name) {
        const double us = r.us(name);
        if (us >= 0)
            std::printf("%-48s %10.1f\n", label.c_str(), us);
    };
    row("floor (plain background copy + flip)", "floor (plain background copy + flip)");
    row("flip alone", "flip");
    row("title pass", "title pass");
    for (int level : LEVELS_MEASURED)
        row("play frame, level " + std::to_string(level), level_name("play frame", level));
    for (int level : LEVELS_MEASURED)
        row("rules, level " + std::to_string(level), level_name("rules (moves + finish test)", level));
    row("format_score x2", "format_score x2");
    for (const char* blit : {"plain", "keyed", "keyed, run-length accelerated"})
        row(std::string("background blit, ") + blit, std::string("background blit, ") + blit);
}

// ---- figures timed in alternating turns

// Runs per batch in one turn, so that a batch lasts a few milliseconds.
constexpr int FRAME_RUNS = 4;   // frames with a flip
constexpr int DRAW_RUNS = 10;   // frames without
constexpr int BLIT_RUNS = 20;   // full-screen blits
constexpr int CODE_RUNS = 200;  // the game's own code of one frame

void ratio_header(const char* a, const char* b, const char* ratio)
{
    std::printf("%-34s %9s %9s %8s %16s %16s\n", "", a, b, ratio, "middle half", "all turns");
}

// How a ratio b/a is printed: as it is, as b's percentage over a, or as b's
// percentage of a.
enum class shown { times, percent_over, percent_of };

// One ratio with its spread: the median, the quartiles and the extremes of
// the per-turn ratios.
void ratio_row(const std::string& label, const turn_ratio& r, shown as = shown::times)
{
    auto f = [&](double v) {
        return as == shown::times ? v : as == shown::percent_over ? 100 * v - 100 : 100 * v;
    };
    const char* number = as == shown::percent_over ? "%+.1f" : "%.2f";
    auto text = [&](double lo, double hi) {
        char one[20], two[20];
        std::snprintf(one, sizeof one, number, f(lo));
        std::snprintf(two, sizeof two, number, f(hi));
        return std::string(one) + (hi == lo ? "" : ".." + std::string(two));
    };
    std::printf("%-34s %9.1f %9.1f %8s %16s %16s\n", label.c_str(), r.a_us, r.b_us,
                text(r.median, r.median).c_str(), text(r.p25, r.p75).c_str(), text(r.min, r.max).c_str());
}

void print_against_floor(int turns)
{
    std::printf("\n== Against the floor (a plain background copy + flip), %d turns of %d runs each\n", turns,
                FRAME_RUNS);
    ratio_header("floor us", "us", "x floor");
    auto floor = [] {
        blit_at(plain_bg, nullptr, 0, 0);
        SDL_Flip(screen);
    };
    ratio_row("flip alone", in_turns(turns, floor, FRAME_RUNS, [] { SDL_Flip(screen); }, FRAME_RUNS));
    ratio_row("title pass", in_turns(turns, floor, FRAME_RUNS, title_pass, FRAME_RUNS));
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        ratio_row("play frame, level " + std::to_string(level),
                  in_turns(turns, floor, FRAME_RUNS, play_frame, FRAME_RUNS));
    }
}

// The game's images copied with the same key, drawn without or with
// run-length acceleration.
struct image_set {
    SDL_Surface* ball;
    SDL_Surface* wall_text;
    SDL_Surface* bg;
};

SDL_Surface* keyed_copy(SDL_Surface* image, Uint32 flags)
{
    SDL_Surface* copy = SDL_DisplayFormat(image);
    SDL_SetColorKey(copy, flags, image->format->colorkey);
    return copy;
}

image_set copies_of_the_images(Uint32 flags)
{
    return {keyed_copy(ball, flags), keyed_copy(wall_text, flags), keyed_copy(bg, flags)};
}

void free_images(const image_set& set)
{
    SDL_FreeSurface(set.ball);
    SDL_FreeSurface(set.wall_text);
    SDL_FreeSurface(set.bg);
}

// Runs work with the set in place of the game's images.
template <typename F>
void drawn_with(const image_set& set, F work)
{
    const image_set game = {ball, wall_text, bg};
    ball = set.ball;
    wall_text = set.wall_text;
    bg = set.bg;
    work();
    ball = game.ball;
    wall_text = game.wall_text;
    bg = game.bg;
}

std::vector<Uint32> screen_pixels()
{
    std::vector<Uint32> pixels(WIDTH * HEIGHT);
    SDL_LockSurface(screen);
    for (int y = 0; y < HEIGHT; ++y)
        std::memcpy(&pixels[y * WIDTH], static_cast<const Uint8*>(screen->pixels) + y * screen->pitch,
                    WIDTH * sizeof(Uint32));
    SDL_UnlockSurface(screen);
    return pixels;
}

// Every screen the game draws: the title, the ten levels and the end.
std::vector<std::vector<Uint32>> every_screen(const image_set& set)
{
    std::vector<std::vector<Uint32>> frames;
    drawn_with(set, [&] {
        draw_title_screen(look);
        frames.push_back(screen_pixels());
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            put_on_level(level);
            draw_play_screen(play, look);
            frames.push_back(screen_pixels());
        }
        draw_end_screen(look);
        frames.push_back(screen_pixels());
    });
    return frames;
}

void print_same_pixels(const char* what, const image_set& a, const image_set& b)
{
    const auto fa = every_screen(a), fb = every_screen(b);
    int same = 0;
    long differing = 0;
    for (size_t i = 0; i < fa.size(); ++i) {
        long d = 0;
        for (size_t p = 0; p < fa[i].size(); ++p)
            d += fa[i][p] != fb[i][p];
        same += d == 0;
        differing += d;
    }
    std::printf("%s: %d of %zu whole frames identical (%ld pixels differ)\n", what, same, fa.size(),
                differing);
}

void print_background(int turns)
{
    std::printf("\n== The colour key with and without run-length acceleration, the same key on copies of the "
                "game's images\n");
    const image_set keyed = copies_of_the_images(SDL_SRCCOLORKEY);
    const image_set rle = copies_of_the_images(SDL_SRCCOLORKEY | SDL_RLEACCEL);
    const image_set unkeyed_bg = {keyed.ball, keyed.wall_text, plain_bg};
    print_same_pixels("run-length accelerated against plain keyed", keyed, rle);
    print_same_pixels("background copied plainly against keyed", keyed, unkeyed_bg);

    std::printf("%d turns of %d blits (or %d frames without their flip) each\n", turns, BLIT_RUNS, DRAW_RUNS);
    ratio_header("a us", "b us", "b / a");
    auto blit = [](SDL_Surface* s) { return [s] { blit_at(s, nullptr, 0, 0); }; };
    ratio_row("background: keyed / plain", in_turns(turns, blit(plain_bg), BLIT_RUNS, blit(keyed.bg), BLIT_RUNS));
    ratio_row("background: accelerated / plain",
              in_turns(turns, blit(plain_bg), BLIT_RUNS, blit(rle.bg), BLIT_RUNS));
    ratio_row("background: accelerated / keyed",
              in_turns(turns, blit(keyed.bg), BLIT_RUNS, blit(rle.bg), BLIT_RUNS));
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        ratio_row("frame w/o flip " + std::to_string(level) + ": accel. / keyed",
                  in_turns(
                      turns, [&] { drawn_with(keyed, play_frame_unflipped); }, DRAW_RUNS,
                      [&] { drawn_with(rle, play_frame_unflipped); }, DRAW_RUNS));
    }
    free_images(keyed);
    free_images(rle);
}

// The game's frame against the SDL calls it needs, made bare.
void print_pairs(int turns)
{
    std::printf("\n== The game's frame against the same SDL calls made bare, %d turns each\n", turns);
    ratio_header("bare us", "game us", "extra %");
    for (int level : LEVELS_MEASURED) {
        for (bool flip : {true, false}) {
            put_on_level(level);
            int x[2], y[2];
            ball_corners(level, x, y);
            const int runs = flip ? FRAME_RUNS : DRAW_RUNS;
            const turn_ratio r = in_turns(
                turns, [&] { bare_frame(level, x, y, flip); }, runs,
                [&] { flip ? play_frame() : play_frame_unflipped(); }, runs);
            ratio_row("level " + std::to_string(level) + (flip ? ", with flip" : ", without flip"), r,
                      shown::percent_over);
        }
    }
    std::printf("(extra: the game's frame over the bare SDL frame; the goal is at most +15%%)\n");

    std::printf("\n== The game's own code (the rules with their list copies, two format_score calls)\n"
                "   against the bare SDL frame with its flip, %d turns each\n",
                turns);
    ratio_header("bare us", "code us", "share %");
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        int x[2], y[2];
        ball_corners(level, x, y);
        const turn_ratio r = in_turns(
            turns, [&] { bare_frame(level, x, y, true); }, FRAME_RUNS,
            [] {
                benchmark::DoNotOptimize(play_step(play, quit));
                benchmark::DoNotOptimize(format_score("score : ", score));
                benchmark::DoNotOptimize(format_score("level score : ", prescore));
            },
            CODE_RUNS);
        ratio_row("level " + std::to_string(level), r, shown::percent_of);
    }
}

// ---- frames against the 10 ms budget, and allocations per frame

struct frame_run {
    double p50_us = 0, p99_us = 0, max_us = 0;
    int counted = 0;  // frames that counted the level score down, by the game's own rule
    int frames = 0;
};

frame_run run_frames(int level, int frames)
{
    put_on_level(level);
    std::vector<double> us;
    us.reserve(frames);
    const int before = prescore;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        play_frame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    frame_run out;
    out.frames = frames;
    out.counted = before - prescore;
    out.p50_us = us[us.size() / 2];
    out.p99_us = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    out.max_us = us.back();
    return out;
}

void print_budget(int frames)
{
    std::printf("\n== %d back-to-back play frames per level against the 10 ms budget\n", frames);
    std::printf("%-8s %10s %10s %10s %10s\n", "level", "p50 us", "p99 us", "max us", "counted");
    for (int level : LEVELS_MEASURED) {
        const frame_run run = run_frames(level, frames);
        std::printf("%-8d %10.0f %10.0f %10.0f %9.1f%%\n", level, run.p50_us, run.p99_us, run.max_us,
                    100.0 * run.counted / run.frames);
    }
}

template <typename F>
alloc_count::tally count_over(int frames, F work)
{
    alloc_count::start();
    for (int i = 0; i < frames; ++i)
        work();
    return alloc_count::stop();
}

void print_allocations(int frames)
{
    std::printf("\n== Heap allocations per frame (this thread, averaged over %d frames)\n", frames);
    std::printf("%-34s %8s %8s %8s\n", "", "mallocs", "via new", "frees");
    auto row = [&](const std::string& label, const alloc_count::tally& t) {
        std::printf("%-34s %8.2f %8.2f %8.2f\n", label.c_str(), double(t.mallocs) / frames,
                    double(t.news) / frames, double(t.frees) / frames);
    };
    SDL_Event event;
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        const std::string at = ", level " + std::to_string(level);
        row("whole play frame" + at, count_over(frames, play_frame));
        row("  rules (moves + finish test)", count_over(frames, [] { play_step(play, quit); }));
        row("  poll, drawing, flip", count_over(frames, [] {
                SDL_Event e;
                while (SDL_PollEvent(&e))
                    play_input(play, e, quit);
                draw_play_screen(play, look);
                SDL_Flip(screen);
            }));
        int x[2], y[2];
        ball_corners(level, x, y);
        row("  bare SDL frame" + at, count_over(frames, [&] { bare_frame(level, x, y, true); }));
    }
    row("two score lines: render + free", count_over(frames, [] {
            bare_text(0, "score : ", score);
            bare_text(25, "level score : ", prescore);
        }));
    row("two format_score calls", count_over(frames, [] {
            benchmark::DoNotOptimize(format_score("score : ", score));
            benchmark::DoNotOptimize(format_score("level score : ", prescore));
        }));
    row("flip", count_over(frames, [] { SDL_Flip(screen); }));
    row("empty poll", count_over(frames, [&] { SDL_PollEvent(&event); }));
    row("title pass", count_over(frames, title_pass));
}

// ---- set-up

void set_up_game()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The scaling the entry function asks for, unless the caller chose one
    // (SDL12COMPAT_SCALE_METHOD=linear measures sdl12-compat's own default).
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    if (chdir(ORBIDUO_GAME_DIR) != 0) {
        std::fprintf(stderr, "bench: cannot enter the game folder %s\n", ORBIDUO_GAME_DIR);
        std::exit(2);
    }
    // As the entry function starts up, without the music: no audio is part
    // of a frame.
    set_up_play();
    SDL_Init(SDL_INIT_EVERYTHING);
    TTF_Init();
    screen = SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN);
    ball = load_image("ball.bmp");
    wall_text = load_image("wall.jpg");
    bg = load_image("bg.jpg");
    look = open_fonts_and_colors();
    if (screen == nullptr || ball == nullptr || wall_text == nullptr || bg == nullptr ||
        look.font == nullptr || look.font2 == nullptr) {
        std::fprintf(stderr, "bench: the game folder %s is incomplete or SDL failed: %s\n",
                     ORBIDUO_GAME_DIR, SDL_GetError());
        std::exit(2);
    }
    plain_bg = SDL_DisplayFormat(bg);
    SDL_SetColorKey(plain_bg, 0, 0);

    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    const char* scale = std::getenv("SDL12COMPAT_SCALE_METHOD");
    std::printf("video driver %s, SDL12COMPAT_SCALE_METHOD=%s\n", driver, scale ? scale : "(unset)");
}

void tear_down_game()
{
    SDL_FreeSurface(plain_bg);
    SDL_FreeSurface(ball);
    SDL_FreeSurface(wall_text);
    SDL_FreeSurface(bg);
    TTF_CloseFont(look.font);
    TTF_CloseFont(look.font2);
    TTF_Quit();
    SDL_Quit();
}

}  // namespace

int main(int argc, char** argv)
{
    // Defaults that keep a noisy machine's figures comparable: repetitions
    // interleaved at random, so every benchmark sees the same background load.
    // Flags given on the command line come later and win.
    std::vector<char*> args = {argv[0]};
    char reps[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char report[] = "--benchmark_report_aggregates_only=true";
    char min_time[] = "--benchmark_min_time=0.2";
    args.insert(args.end(), {reps, interleave, report, min_time});
    int frames = 1000, turns = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            frames = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--turns=", 8) == 0)
            turns = std::max(1, std::atoi(argv[i] + 8));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    set_up_game();
    summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(reporter);
    print_against_floor(turns);
    print_background(turns);
    print_pairs(turns);
    print_budget(frames);
    print_allocations(std::min(frames, 200));
    benchmark::Shutdown();
    tear_down_game();
    return 0;
}
