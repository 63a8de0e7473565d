// Frame cost on SDL's dummy driver: play frames (their still part copied whole, or drawn piece by piece as before), a title pass, the bare SDL work a frame needs and the floor in alternating turns, the colour key's two blits, and the allocations per frame.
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
#include "colour_key.h"
#include "frames.h"
#include "rules/play.h"
#include "screens/screens.h"
#include "shared/draw.h"
#include "shared/globals.h"
#include "turns.h"

using namespace frames;

namespace {

// ---- the benchmarks

void BM_floor(benchmark::State& state)
{
    for (auto _ : state)
        floor_frame();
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

void BM_play_frame_piece_by_piece(benchmark::State& state)
{
    put_on_level(static_cast<int>(state.range(0)));
    for (auto _ : state)
        play_frame_piece_by_piece();
}
BENCHMARK(BM_play_frame_piece_by_piece)
    ->Name("play frame drawn piece by piece")
    ->ArgName("level")
    ->Arg(0)
    ->Arg(4)
    ->Arg(9);

void BM_bare_frame(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    put_on_level(level);
    int x[2], y[2];
    ball_corners(level, x, y);
    for (auto _ : state)
        bare_frame(level, x, y, true, still_part::copied);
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
        bare_frame(level, x, y, false, still_part::copied);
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
BENCHMARK(BM_rule_copies)
    ->Name("rule list copies (6 walls + 15 outlines)")
    ->ArgName("level")
    ->Arg(0)
    ->Arg(4)
    ->Arg(9);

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

std::string level_name(const char* base, int level)
{
    return std::string(base) + "/level:" + std::to_string(level);
}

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
        row("play frame drawn piece by piece, level " + std::to_string(level),
            level_name("play frame drawn piece by piece", level));
    for (int level : LEVELS_MEASURED)
        row("rules, level " + std::to_string(level), level_name("rules (moves + finish test)", level));
    row("format_score x2", "format_score x2");
    for (const char* blit : {"plain", "keyed", "keyed, run-length accelerated"})
        row(std::string("background blit, ") + blit, std::string("background blit, ") + blit);
}

// ---- figures timed in alternating turns

std::string level_label(int level)
{
    return "level " + std::to_string(level) + " (" + std::to_string(wall_count(level)) + " walls)";
}

void print_against_floor(int turns)
{
    std::printf("\n== Against the floor (a plain background copy + flip), %d turns of %d runs each\n", turns,
                FRAME_RUNS);
    ratio_header("floor us", "us", "x floor");
    ratio_row("flip alone", in_turns(
                                turns, floor_frame, FRAME_RUNS, [] { SDL_Flip(screen); }, FRAME_RUNS));
    ratio_row("title pass", in_turns(turns, floor_frame, FRAME_RUNS, title_pass, FRAME_RUNS));
    std::printf("play frame, its still part copied whole:\n");
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        put_on_level(level);
        ratio_row("  " + level_label(level), in_turns(turns, floor_frame, FRAME_RUNS, play_frame, FRAME_RUNS));
    }
    std::printf("play frame drawn piece by piece:\n");
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        put_on_level(level);
        ratio_row("  " + level_label(level),
                  in_turns(turns, floor_frame, FRAME_RUNS, play_frame_piece_by_piece, FRAME_RUNS));
    }
}

// What copying the composed still part saves, the two frames timed against
// each other.
void print_copied_against_piece_by_piece(int turns)
{
    std::printf("\n== The frame with its still part copied against the frame drawn piece by piece, %d turns\n",
                turns);
    ratio_header("pieces us", "copied us", "ratio");
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        put_on_level(level);
        ratio_row(level_label(level),
                  in_turns(turns, play_frame_piece_by_piece, FRAME_RUNS, play_frame, FRAME_RUNS));
    }
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        ratio_row(level_label(level) + ", no flip", in_turns(turns, play_frame_unflipped_piece_by_piece, DRAW_RUNS,
                                                             play_frame_unflipped, DRAW_RUNS));
    }
}

// The game's frame against the SDL calls it needs, made bare.
void print_pairs(int turns)
{
    std::printf("\n== The game's frame against the same SDL calls made bare, %d turns each\n", turns);
    ratio_header("bare us", "game us", "extra %");
    for (still_part still : {still_part::copied, still_part::piece_by_piece}) {
        const bool copied = still == still_part::copied;
        std::printf(copied ? "its still part copied whole:\n" : "drawn piece by piece:\n");
        for (int level : LEVELS_MEASURED) {
            for (bool flip : {true, false}) {
                put_on_level(level);
                int x[2], y[2];
                ball_corners(level, x, y);
                const int runs = flip ? FRAME_RUNS : DRAW_RUNS;
                void (*game)() = copied ? (flip ? play_frame : play_frame_unflipped)
                                        : (flip ? play_frame_piece_by_piece : play_frame_unflipped_piece_by_piece);
                const turn_ratio r = in_turns(
                    turns, [&] { bare_frame(level, x, y, flip, still); }, runs, game, runs);
                ratio_row("  level " + std::to_string(level) + (flip ? ", with flip" : ", without flip"), r,
                          shown::percent_over);
            }
        }
    }
    std::printf("(extra: the game's frame over the bare SDL frame; the goal is at most +15%%)\n");

    std::printf(
        "\n== The game's own code (the rules with their list copies, two format_score calls)\n"
        "   against the bare SDL frame with its flip, %d turns each\n",
        turns);
    ratio_header("bare us", "code us", "share %");
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        int x[2], y[2];
        ball_corners(level, x, y);
        const turn_ratio r = in_turns(
            turns, [&] { bare_frame(level, x, y, true, still_part::copied); }, FRAME_RUNS,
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
        row("  drawn piece by piece", count_over(frames, play_frame_piece_by_piece));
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
        row("  bare SDL frame" + at,
            count_over(frames, [&] { bare_frame(level, x, y, true, still_part::copied); }));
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
    print_copied_against_piece_by_piece(turns);
    print_colour_key(turns);
    print_pairs(turns);
    print_budget(frames);
    print_allocations(std::min(frames, 200));
    benchmark::Shutdown();
    tear_down_game();
    return 0;
}
