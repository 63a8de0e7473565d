// Running the real game on a spoiled copy of its folder, and judging what it showed: its status, warnings, call log, balls, memory and time.
#include "bad_data_run.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
#define TEXT_OF(x) #x
// The extra step lets the argument expand first: TEXT_OF alone would give the macro's name, where
// this gives "32".
#define NUMBER_TEXT(x) TEXT_OF(x)
// AddressSanitizer looks this function up by its unmangled name at start-up and takes its options
// from the string.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=" NUMBER_TEXT(BAD_DATA_QUARANTINE_MB);
}
#endif

namespace bad_data {

// Runs the game in dir with stderr going to a file, and gives back what it
// wrote there as well.
run_result run_capturing(const fs::path& dir)
{
    const fs::path cwd = fs::current_path();
    const std::string err_path = (fs::temp_directory_path() / "orbiduo-stderr-XXXXXX").string();
    std::string pattern = err_path;
    // mkstemp fills in the X's in place, so from here on pattern, not err_path, names the file.
    const int file = mkstemp(pattern.data());
    EXPECT_GE(file, 0);
    std::fflush(stderr);
    // Redirecting the descriptor itself also catches what libraries write to it without going
    // through this stream. The copy is what puts stderr back after the run.
    const int saved = dup(2);
    dup2(file, 2);
    close(file);

    run_result r;
    r.status = harness::run_game(dir.string());

    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fs::current_path(cwd);
    const bytes err = read_file(pattern);
    r.err.assign(err.begin(), err.end());
    fs::remove(pattern);
    r.calls = harness::calls();
    std::fputs(r.err.c_str(), stderr);  // shown in the test's log
    return r;
}

// Gives top left corners, row by row and left to right in each. The ball's pixels are learned on
// the first call; if that fails there are none, and nothing matches.
std::vector<std::pair<int, int>> ball_finder::find(SDL_Surface* screen)
{
    if (pixels_.empty())
        learn();
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y + BALL_HEIGHT <= screen->h; ++y)
        for (int x = 0; x + BALL_WIDTH <= screen->w; ++x)
            if (matches(screen, x, y))
                found.emplace_back(x, y);
    return found;
}

using places = std::vector<std::pair<int, int>>;

std::string show(const places& p)
{
    std::string out;
    for (const auto& xy : p)
        out += "(" + std::to_string(xy.first) + ", " + std::to_string(xy.second) + ") ";
    return out.empty() ? "none" : out;
}

long peak_memory_mb()
{
    rusage use = {};
    getrusage(RUSAGE_SELF, &use);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark, so memory freed before the call
    // still counts.
    return use.ru_maxrss / 1024;
}

double processor_seconds()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

namespace {

timespec case_began = {};
double case_began_cpu = 0;

double seconds_since(const timespec& then)
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 5.9 s to 7.1 s is 2 - 0.8 = 1.2.
    return static_cast<double>(now.tv_sec - then.tv_sec) + (now.tv_nsec - then.tv_nsec) / 1e9;
}

// Appends seconds with one decimal; a signal handler may not format with
// printf.
void put_seconds(char*& at, double seconds)
{
    long tenths = static_cast<long>(seconds * 10 + 0.5);
    char digits[24];
    int n = 0;
    // Digits come out last first: 12.34 rounds to 123 tenths, stored as "3.21" and copied
    // backwards as "12.3". Going on until n is 3 keeps the zero before the point, as in "0.0".
    do {
        digits[n++] = static_cast<char>('0' + tenths % 10);
        tenths /= 10;
        if (n == 1)
            digits[n++] = '.';
    } while (tenths > 0 || n < 3);
    while (n > 0)
        *at++ = digits[--n];
}

void put_text(char*& at, const char* text)
{
    while (*text != '\0')
        *at++ = *text++;
}

// Writes to descriptor 1, since stderr may be going to run_capturing's file at that moment. _Exit
// ends the process without running destructors or exit handlers, which could block on whatever
// hung.
extern "C" void on_watchdog(int signal)
{
    char text[200];
    char* at = text;
    put_text(at, signal == SIGPROF ? "bad_data_test: the case hung, spinning, after "
                                   : "bad_data_test: the case hung, waiting, after ");
    put_seconds(at, processor_seconds() - case_began_cpu);
    put_text(at, " s of processor time, ");
    put_seconds(at, seconds_since(case_began));
    put_text(at, " s in all\n");
    (void)!write(1, text, static_cast<std::size_t>(at - text));
    std::_Exit(97);
}

}  // namespace

void watched::SetUp()
{
    // The starting times are set before the timers, as the handler reads them.
    clock_gettime(CLOCK_MONOTONIC, &case_began);
    case_began_cpu = processor_seconds();
    std::signal(SIGPROF, on_watchdog);
    std::signal(SIGALRM, on_watchdog);
    itimerval cpu = {};
    cpu.it_value.tv_sec = static_cast<time_t>(CASE_CPU_LIMIT_S);
    // ITIMER_PROF counts user and system time of the process; with it_interval left at zero it
    // fires once.
    setitimer(ITIMER_PROF, &cpu, nullptr);
    alarm(CASE_WALL_LIMIT_S);
}

void watched::TearDown()
{
    const itimerval off = {};
    setitimer(ITIMER_PROF, &off, nullptr);
    alarm(0);
}

}  // namespace bad_data
