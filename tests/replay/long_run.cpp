// A long scripted game for leak and memory checks: the winning input through the given levels, then many end-screen passes.
// Usage: long_run [levels] [end-passes] [growth-limit-KiB]
//        (defaults: all ten levels, 10000 passes, 2048 KiB; a limit of 0 checks
//        nothing, for runs under valgrind, whose own memory grows)
// Prints the resident memory at flip 1000 (or halfway, in a shorter game) and
// at the end; fails when the game does not exit 0 or its memory keeps growing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "harness.h"
#include "winning_script.h"

namespace {

long resident_kb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;  // 4 KiB pages
}

}  // namespace

int main(int argc, char** argv)
{
    const int levels = argc > 1 ? std::atoi(argv[1]) : 10;
    const int end_passes = argc > 2 ? std::atoi(argv[2]) : 10000;
    // A text surface left behind each pass would add well over the default.
    const long growth_limit_kib = argc > 3 ? std::atol(argv[3]) : 2048;

    const winning_script script = load_winning_script();
    if (levels < 1 || levels > 10 || end_passes < 1) {
        std::fprintf(stderr, "usage: long_run [levels 1-10] [end-passes] [growth-limit-KiB]\n");
        return 2;
    }
    int play_frames = 0;
    for (int i = 0; i < levels; ++i)
        play_frames += script.frames_per_level[i];

    harness::options opts;
    opts.real_flip = true;
    opts.max_flips = 1 + play_frames + end_passes + 10;
    harness::reset(opts);
    queue_winning_script(script, play_frames);
    // After fewer than ten levels Escape ends play; after ten the game goes to
    // the end screen by itself.
    if (levels < 10)
        harness::queue(play_frames, harness::key_down(SDLK_ESCAPE));
    const int last_pass = play_frames + end_passes;
    harness::queue(last_pass, harness::mouse_down(SDL_BUTTON_LEFT));

    const int from_flip = std::min(1000, last_pass / 2);
    long at_from = 0, at_end = 0;
    harness::on_flip([&](int flip, SDL_Surface*) {
        if (flip == from_flip)
            at_from = resident_kb();
        if (flip == last_pass)
            at_end = resident_kb();
    });
    const int status = harness::run_game();
    const long growth = at_end - at_from;
    std::printf("long_run: %d levels, %d play frames, %d end passes, %d flips in all\n", levels, play_frames,
                end_passes, harness::flips());
    std::printf("long_run: resident memory %ld KiB at flip %d, %ld KiB at the last flip (%+ld KiB)\n", at_from,
                from_flip, at_end, growth);
    if (status != 0) {
        std::fprintf(stderr, "long_run: the game exited with %d\n", status);
        return 1;
    }
    if (growth_limit_kib > 0 && growth > growth_limit_kib) {
        std::fprintf(stderr, "long_run: memory grew by %ld KiB after flip %d\n", growth, from_flip);
        return 1;
    }
    return 0;
}
