// The game's memory over long runs of each screen (the title, play with keys held, the end screen), with the ordinary data files and with each spoiled file of the bad-data table: it must not keep growing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SDL_mixer.h"

#include "bad_data_run.h"
#include "spoiled_file.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the memory handed out and not yet freed (GCC
// brings no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace bad_data;
using harness::queue;

// Each screen runs the same number of passes (play's are frames): the
// ordinary data's run the most, as it is the one whose pictures SDL presents;
// the length is set by what a case costs (tests/data/CMakeLists.txt). The
// memory is sampled every SAMPLE_EVERY flips after the first quarter, once
// what is made once (the still picture, the glyph caches, the mixer's
// buffers) has been made. Each sample also waits until the mixer has mixed
// since the one before: the music, on its own thread, is soaked by work done
// too, however busy the machine.
constexpr int ORDINARY_PASSES = 1000;
constexpr int SPOILED_PASSES = 400;
constexpr int SAMPLE_EVERY = 10;

// The judged samples of a screen fall in PARTS parts, each judged by its
// least sample (memory in use for a moment, as on the mixer's thread, counts
// for nothing). Memory keeps growing when each part's least is above the one
// before by at least a byte a pass on the heap, or by GROWTH_PAGES pages of
// the resident size (a text line's surface left behind each pass would add
// tens of KB a pass): a cache filled once, or twice, grows in one part or
// two, not in every one.
constexpr int PARTS = 5;
constexpr long GROWTH_PAGES = 64;

struct sample {
    long heap;      // bytes handed out by the allocator and not yet freed
    long resident;  // bytes of the process in memory
};

sample now()
{
    sample s;
#if defined(__SANITIZE_ADDRESS__)
    s.heap = static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    s.heap = static_cast<long>(m.uordblks + m.hblkhd);
#endif
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    s.resident = resident * sysconf(_SC_PAGESIZE);
    return s;
}

// How much each part's least sample is above the one before.
std::vector<long> growth_by_part(const std::vector<long>& v)
{
    std::vector<long> least;
    for (int p = 0; p < PARTS; ++p)
        least.push_back(*std::min_element(v.begin() + static_cast<long>(v.size() * p / PARTS),
                                          v.begin() + static_cast<long>(v.size() * (p + 1) / PARTS)));
    std::vector<long> growth;
    for (int p = 1; p < PARTS; ++p)
        growth.push_back(least[p] - least[p - 1]);
    return growth;
}

bool keeps_growing(const std::vector<long>& growth, long limit)
{
    return std::all_of(growth.begin(), growth.end(), [&](long g) { return g >= limit; });
}

std::string show(const std::vector<long>& growth)
{
    std::ostringstream out;
    for (long g : growth)
        out << (g >= 0 ? " +" : " ") << g;
    return out.str();
}

enum class screen { title, play, end };
const char* const SCREEN_NAMES[] = {"title", "play", "end"};

// The events of one pass, queued at the flip before it, so that the script
// takes the same memory all along: an arrow held for HOLD passes, then let
// go as the next is pressed; every pass the right button and a key the game
// does not use; on the end screen Escape and the quit request as well. The
// last pass of the title and of play leaves it, and the end screen's last
// ends the game.
constexpr int HOLD = 8;
void queue_events(int pass, int passes)
{
    const screen s = static_cast<screen>(pass / passes);
    const int n = pass % passes;
    const SDLKey arrows[] = {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP};
    if (n % HOLD == 0) {
        queue(pass, harness::key_down(arrows[n / HOLD % 4]));
        if (n > 0)
            queue(pass, harness::key_up(arrows[(n / HOLD + 3) % 4]));
    }
    queue(pass, harness::mouse_down(SDL_BUTTON_RIGHT));
    queue(pass, harness::mouse_up(SDL_BUTTON_RIGHT));
    queue(pass, harness::key_down(SDLK_SPACE));
    queue(pass, harness::key_up(SDLK_SPACE));
    if (s == screen::end) {
        queue(pass, harness::key_down(SDLK_ESCAPE));
        queue(pass, harness::quit_request());
    }
    if (n == passes - 1)
        queue(pass, s == screen::play ? harness::key_down(SDLK_ESCAPE) : harness::mouse_down(SDL_BUTTON_LEFT));
}

// The mixer's passes, counted on its thread.
std::atomic<long> mixes{0};
void count_mix(void*, Uint8*, int) { ++mixes; }

// The sound goes to SDL's disk driver, which waits a millisecond between
// buffers: the mixer mixes many times faster than it would play, and takes
// little of the processor. The driver writes into a pipe that a thread here
// empties: SDL 2.30 and later open nothing but a regular file or a pipe
// there, so not /dev/null.
class fast_sound {
public:
    fast_sound()
    {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
        }
        if (pipe2(pipe_, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "cannot make a pipe for the sound: " << std::strerror(errno);
            return;
        }
        // It ends once every writer has closed the pipe: SDL as the game
        // shuts its sound down, and this object.
        drain_ = std::thread([fd = pipe_[0]] {
            char bytes[1 << 16];
            for (ssize_t n; (n = read(fd, bytes, sizeof bytes)) != 0;)
                if (n < 0 && errno != EINTR)
                    break;
        });
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", ("/dev/fd/" + std::to_string(pipe_[1])).c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    ~fast_sound()
    {
        if (drain_.joinable()) {
            close(pipe_[1]);
            drain_.join();
            close(pipe_[0]);
        }
        for (const saved& s : saved_)
            if (s.was_set)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
    }
    fast_sound(const fast_sound&) = delete;
    fast_sound& operator=(const fast_sound&) = delete;

private:
    struct saved {
        const char* name;
        std::string value;
        bool was_set;
    };
    std::vector<saved> saved_;
    int pipe_[2] = {-1, -1};
    std::thread drain_;
};

// The data file spoiled, and how; none for the ordinary data.
struct soak_case {
    const char* file;
    spoil how;
};

void PrintTo(const soak_case& c, std::ostream* out)
{
    *out << (c.file != nullptr ? std::string(c.file) + " " + name_of(c.how) : "the ordinary data");
}

std::string case_name(const ::testing::TestParamInfo<soak_case>& info)
{
    if (info.param.file == nullptr)
        return "ordinary_data";
    std::string name = std::string(info.param.file) + "_" + name_of(info.param.how);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// Each row of the bad-data table.
std::vector<soak_case> spoiled_cases()
{
    std::vector<soak_case> cases;
    for (const auto& row : spoiled_files())
        cases.push_back({row.first, row.second});
    return cases;
}

class MemorySoak : public watched, public ::testing::WithParamInterface<soak_case> {};

// SDL presents every picture alike, whatever the files: it does so in the run
// with the ordinary data, and the spoiled files' runs draw every picture but
// leave it at that.
TEST_P(MemorySoak, TheGamesMemoryDoesNotKeepGrowingOnAnyScreen)
{
    const soak_case& c = GetParam();
    game_copy copy;
    if (c.file != nullptr)
        apply(c.how, copy.dir() / c.file);

    const fast_sound sound;
    const int passes = c.file == nullptr ? ORDINARY_PASSES : SPOILED_PASSES, warm_up = passes / 4;
    harness::options opts;
    opts.max_flips = 3 * passes + 10;
    opts.real_flip = c.file == nullptr;
    harness::reset(opts);
    queue_events(0, passes);
    std::vector<long> heap[3], resident[3];
    for (int s = 0; s < 3; ++s) {
        heap[s].reserve(static_cast<std::size_t>(passes / SAMPLE_EVERY + 1));
        resident[s].reserve(static_cast<std::size_t>(passes / SAMPLE_EVERY + 1));
    }
    bool sound_open = false;
    long mixed_at_sample = 0;
    harness::on_flip([&](int flip, SDL_Surface*) {
        if (flip == 0) {
            sound_open = Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
            Mix_SetPostMix(count_mix, nullptr);
        }
        const int s = flip / passes, n = flip % passes;
        if (s < 3 && n >= warm_up && (n - warm_up) % SAMPLE_EVERY == 0) {
            while (sound_open && mixes == mixed_at_sample)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            mixed_at_sample = mixes;
            const sample m = now();
            heap[s].push_back(m.heap);
            resident[s].push_back(m.resident);
        }
        if (flip + 1 < 3 * passes)
            queue_events(flip + 1, passes);
    });
    mixes = 0;
    const run_result r = run_capturing(copy.dir());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(sound_open) << "the sound did not start on SDL's disk driver";
    ASSERT_EQ(r.passes(), (std::vector<int>{passes, passes, passes})) << "flips of the title, play and end";

    const long passes_a_part = (passes - warm_up) / PARTS;
    for (int s = 0; s < 3; ++s) {
        ASSERT_GE(heap[s].size(), static_cast<std::size_t>(2 * PARTS));
        const std::vector<long> h = growth_by_part(heap[s]), m = growth_by_part(resident[s]);
        std::printf("%s: heap%s; resident%s bytes from part to part\n", SCREEN_NAMES[s], show(h).c_str(),
                    show(m).c_str());
        EXPECT_FALSE(keeps_growing(h, passes_a_part)) << SCREEN_NAMES[s] << ": the heap keeps growing:" << show(h);
#if !defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer memory freed waits in its quarantine, which
        // the heap figure leaves out and the resident size does not.
        EXPECT_FALSE(keeps_growing(m, GROWTH_PAGES * sysconf(_SC_PAGESIZE)))
            << SCREEN_NAMES[s] << ": the resident size keeps growing:" << show(m);
#endif
    }
    std::printf("the mixer mixed %ld times\n", mixes.load());
}

INSTANTIATE_TEST_SUITE_P(Ordinary, MemorySoak, ::testing::Values(soak_case{nullptr, spoil::missing}), case_name);
INSTANTIATE_TEST_SUITE_P(Spoiled, MemorySoak, ::testing::ValuesIn(spoiled_cases()), case_name);

}  // namespace
