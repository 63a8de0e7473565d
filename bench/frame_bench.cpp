// Frame cost on SDL's dummy driver: play frames, a title pass, the bare SDL work a frame needs, the floor, and the allocations per frame.
//
// Run it from anywhere; it plays from the game folder. Google Benchmark's own
// flags apply, plus --frames=N (the length of the budget and allocation
// runs, 1000 by default).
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

// ---- the summary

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

void print_summary(const summary_reporter& r)
{
    const double floor_us = r.us("floor (plain background copy + flip)");
    std::printf("\n== Frame cost (median, us; ratio to the floor of %.0f us)\n", floor_us);
    std::printf("%-28s %10s %8s\n", "", "us", "x floor");
    auto row = [&](const std::string& label, double us) {
        if (us < 0)
            return;
        std::printf("%-28s %10.1f %8.2f\n", label.c_str(), us, floor_us > 0 ? us / floor_us : 0);
    };
    row("floor", floor_us);
    row("flip alone", r.us("flip"));
    row("title pass", r.us("title pass"));
    for (int level : LEVELS_MEASURED)
        row("play frame, level " + std::to_string(level), r.us(level_name("play frame", level)));

    std::printf("\n== The game's own code, timed alone (us): the rules (both moves with their list\n"
                "   copies, the finish test) and the two format_score calls, against the bare SDL frame\n");
    std::printf("%-6s %10s %10s %10s %10s\n", "level", "rules", "+ text", "bare SDL", "share");
    const double text = r.us("format_score x2");
    for (int level : LEVELS_MEASURED) {
        const double rules = r.us(level_name("rules (moves + finish test)", level));
        const double bare = r.us(level_name("bare SDL frame", level));
        if (rules < 0 || text < 0 || bare < 0)
            continue;
        std::printf("%-6d %10.2f %10.2f %10.1f %9.2f%%\n", level, rules, rules + text, bare,
                    100 * (rules + text) / bare);
    }
}

// ---- the game's frame and the bare SDL frame, timed in turns

double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
double us_of(F work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Timed in alternation, each pair in swapped order from the last, so that
// both see the same load on a busy machine; the median of the per-pair
// differences is the game's own share.
void print_pairs(int frames)
{
    std::printf("\n== The game's frame against the same SDL calls made bare, timed in turns (median us)\n");
    std::printf("%-6s %-8s %6s %10s %10s %10s %8s\n", "level", "flip", "pairs", "game", "bare SDL",
                "game-bare", "extra");
    for (int level : LEVELS_MEASURED) {
        for (bool flip : {true, false}) {
            const int pairs = flip ? std::max(1, frames / 2) : frames;
            put_on_level(level);
            int x[2], y[2];
            ball_corners(level, x, y);
            std::vector<double> game, bare, diff;
            for (int i = 0; i < pairs; ++i) {
                double g, b;
                auto game_frame = [&] { flip ? play_frame() : play_frame_unflipped(); };
                auto bare_one = [&] { bare_frame(level, x, y, flip); };
                if (i % 2 == 0) {
                    g = us_of(game_frame);
                    b = us_of(bare_one);
                } else {
                    b = us_of(bare_one);
                    g = us_of(game_frame);
                }
                game.push_back(g);
                bare.push_back(b);
                diff.push_back(g - b);
            }
            const double b = median_of(bare), d = median_of(diff);
            std::printf("%-6d %-8s %6d %10.1f %10.1f %+10.1f %+7.1f%%\n", level, flip ? "with" : "without",
                        pairs, median_of(game), b, d, 100 * d / b);
        }
    }
    std::printf("(extra: the game's frame over the bare SDL frame; the goal is at most +15%%)\n");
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
    int frames = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            frames = std::max(1, std::atoi(argv[i] + 9));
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
    print_pairs(frames);
    print_budget(frames);
    print_allocations(std::min(frames, 200));
    benchmark::Shutdown();
    tear_down_game();
    return 0;
}
