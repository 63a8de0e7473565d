// Faults around the files: no sound device, a stderr nobody reads, closed standard streams, floods of input and a held arrow.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bad_data_run.h"
#include "spoiled_file.h"

namespace {

using namespace bad_data;
using harness::queue;

class Faults : public watched {
protected:
    void SetUp() override
    {
        watched::SetUp();
        harness::reset();
    }
};

// stderr is a pipe whose reader has gone (as in "./orbiduo 2>&1 | true") and
// end.wav is missing: the warning cannot be written, and the game still shows
// the end screen and ends with 0.
TEST_F(Faults, AWarningThatCannotBeWrittenDoesNotEndTheGame)
{
    game_copy copy;
    apply(spoil::missing, copy.dir() / "end.wav");
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(2, harness::key_down(SDLK_ESCAPE));
    queue(4, harness::mouse_down(SDL_BUTTON_LEFT));
    std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const fs::path cwd = fs::current_path();
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);

    run_result r;
    r.status = harness::run_game(copy.dir().string());
    r.calls = harness::calls();

    dup2(saved, 2);
    close(saved);
    fs::current_path(cwd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 2, 2})) << "flips of the title, play and end";
    EXPECT_FALSE(r.holds("end.wav"));
}

TEST_F(Faults, NoSoundDeviceTheGamePlaysSilentWithOneWarning)
{
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const std::string before = chosen != nullptr ? chosen : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_RIGHT));
    queue(6, harness::key_down(SDLK_ESCAPE));
    queue(8, harness::mouse_down(SDL_BUTTON_LEFT));
    bool title_shown = false;
    places after_play;
    ball_finder balls;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip == 0)
            title_shown =
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "Click to start!", TEXTCOLOR2, 440);
        if (flip == 6)
            after_play = balls.find(screen);
    });
    const run_result r = run_capturing(ORBIDUO_GAME_DIR);
    if (chosen != nullptr)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2}));
    EXPECT_FALSE(r.holds("music.wav"));
    EXPECT_FALSE(r.holds("end.wav"));
    const std::vector<std::string> warnings = r.warnings();
    ASSERT_EQ(warnings.size(), 1u) << r.err;
    EXPECT_NE(warnings[0].find("sound"), std::string::npos) << warnings[0];
    // Only the sound is missing.
    for (const char* f : {"ball.bmp", "wall.jpg", "bg.jpg", "CRACKMAN.ttf", "b.ttf"})
        EXPECT_TRUE(r.holds(f)) << f;
    EXPECT_TRUE(title_shown);
    EXPECT_EQ(after_play, (places{{30, 0}, {620, 0}})) << show(after_play);
}

// Both balls see every event of a frame before either moves: presses and
// releases that cancel out leave them still, and one event more than that
// moves them in that very frame.
TEST_F(Faults, TenThousandEventsInOneFrameAllReachBothBalls)
{
    struct flood {
        const char* what;
        std::vector<SDL_Event> events;
        places in_that_frame;  // both balls in the frame that got the flood
        places two_later;      // and two frames later, after one Right press
    };
    const auto repeat = [](std::vector<SDL_Event>& v, const SDL_Event& e, int n) {
        v.insert(v.end(), static_cast<std::size_t>(n), e);
    };
    flood cancelling{"5000 presses and 5000 releases of Right", {}, {{0, 0}, {620, 0}}, {{10, 0}, {620, 0}}};
    repeat(cancelling.events, harness::key_down(SDLK_RIGHT), 5000);
    repeat(cancelling.events, harness::key_up(SDLK_RIGHT), 5000);
    flood moving{
        "5000 presses, 4999 releases of Right and a press of Down", {}, {{5, 5}, {620, 5}}, {{25, 15}, {620, 15}}};
    repeat(moving.events, harness::key_down(SDLK_RIGHT), 5000);
    repeat(moving.events, harness::key_up(SDLK_RIGHT), 4999);
    moving.events.push_back(harness::key_down(SDLK_DOWN));

    for (const flood& f : {cancelling, moving}) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(f.events.size(), 10000u);
        harness::reset();
        queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
        for (const SDL_Event& e : f.events)
            queue(3, e);  // play's third frame
        queue(4, harness::key_down(SDLK_RIGHT));
        queue(6, harness::key_down(SDLK_ESCAPE));
        queue(8, harness::mouse_down(SDL_BUTTON_LEFT));
        places before, during, after;
        ball_finder balls;
        harness::on_flip([&](int flip, SDL_Surface* screen) {
            if (flip == 2)
                before = balls.find(screen);
            if (flip == 3)
                during = balls.find(screen);
            if (flip == 5)
                after = balls.find(screen);
        });
        const run_result r = run_capturing(ORBIDUO_GAME_DIR);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.passes(), (std::vector<int>{1, 6, 2}));
        EXPECT_TRUE(r.warnings().empty()) << r.err;
        EXPECT_EQ(before, (places{{0, 0}, {620, 0}})) << show(before);
        EXPECT_EQ(during, f.in_that_frame) << show(during);
        EXPECT_EQ(after, f.two_later) << show(after);
    }
}

// Right held through 6000 frames of level 0: the first ball runs into the
// column at x 350 and the second stays at the right edge, every frame
// finishes within its budget and costs the level a point.
TEST_F(Faults, AnArrowHeldForAMinuteOfPlayKeepsTheBallsPinned)
{
    harness::options opts;
    opts.flip_cost_ms = 1;
    opts.real_flip = false;
    opts.max_flips = 7000;
    harness::reset(opts);
    constexpr int frames = 6000;
    queue(0, harness::mouse_down(SDL_BUTTON_LEFT));
    queue(1, harness::key_down(SDLK_RIGHT));
    queue(frames, harness::key_down(SDLK_ESCAPE));  // the last frame of play
    queue(frames + 2, harness::mouse_down(SDL_BUTTON_LEFT));
    ball_finder balls;
    std::vector<std::string> wrong;
    bool last_score_shown = false;
    int end_prescore = 0;
    harness::on_flip([&](int flip, SDL_Surface* screen) {
        if (flip >= 1 && flip <= frames) {
            // Frame k of play is drawn at flip k + 1, after k countdowns.
            if (prescore != 5000 - (flip - 1))
                wrong.push_back("flip " + std::to_string(flip) + ": level score " + std::to_string(prescore));
            if (flip == 67 || flip % 1000 == 0) {
                const places p = balls.find(screen);
                if (p != places{{330, 0}, {620, 0}})
                    wrong.push_back("flip " + std::to_string(flip) + ": balls at " + show(p));
            }
        }
        if (flip == frames)
            last_score_shown =
                harness::shows_text(screen, good("b.ttf").c_str(), 36, "level score : -999", TEXTCOLOR, 25);
        if (flip == frames + 1)
            end_prescore = prescore;
    });
    const run_result r = run_capturing(ORBIDUO_GAME_DIR);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.passes(), (std::vector<int>{1, frames, 2}));
    EXPECT_TRUE(r.warnings().empty()) << r.err;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults, the first: " << wrong.front();
    EXPECT_TRUE(last_score_shown);
    EXPECT_EQ(end_prescore, 5000 - frames);
    EXPECT_EQ(score, 0);
    // Each frame: 1 ms of flip and 9 of sleep, a minute in all.
    const std::vector<Uint32>& delays = harness::delays();
    EXPECT_EQ(delays.size(), static_cast<std::size_t>(frames));
    EXPECT_TRUE(std::all_of(delays.begin(), delays.end(), [](Uint32 d) { return d == 9; }));
    EXPECT_GE(harness::now_ms(), 60000u);
}

std::string link_of(const std::string& path)
{
    char target[512];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    return n < 0 ? "(not open)" : std::string(target, static_cast<std::size_t>(n));
}

// Starts the built game (through its emulator in a cross build) in a folder,
// on SDL's dummy drivers saving every picture it shows into a file there,
// with stdin, stdout and stderr closed. It can write no file: were it to get
// past a picture that a test holds it at, it would fill the disk with them.
pid_t start_closed_game(const fs::path& dir)
{
    std::vector<std::string> words;
    std::istringstream emulator(ORBIDUO_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
    words.push_back(std::string(ORBIDUO_GAME_DIR) + "/orbiduo");
    std::vector<char*> command;
    for (std::string& word : words)
        command.push_back(word.data());
    command.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The game goes when this test goes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const rlimit no_files = {0, 0};
        setrlimit(RLIMIT_FSIZE, &no_files);
        if (chdir(dir.c_str()) != 0)
            std::_Exit(96);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        for (int fd = 0; fd <= 2; ++fd)
            close(fd);
        execvp(command[0], command.data());
        std::_Exit(95);
    }
    return pid;
}

// The file the dummy driver saves the game's first picture into, named after
// the window's number, which SDL 2 counts from 1 and SDL 3 along with the
// other things it numbers (the display first). The game started once where it
// can write no file makes that file, empty, and dies writing into it.
std::string first_frame_file(const fs::path& dir)
{
    const pid_t pid = start_closed_game(dir);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot start the game";
        return "";
    }
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("SDL_window", 0) == 0 && name.size() > 13 &&
            name.compare(name.size() - 13, 13, "-00000001.bmp") == 0)
            made.push_back(entry.path().string());
    }
    if (made.size() != 1 || !WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ) {
        ADD_FAILURE() << "the game's first picture went to " << made.size()
                      << " files, and the game ended with status " << status << ", not by SIGXFSZ";
        return "";
    }
    fs::remove(made.front());
    return made.front();
}

// Started with stdin, stdout and stderr closed, as some launchers start a
// program, the built game opens them on /dev/null before it opens anything
// else: its warning for the missing bg.jpg goes nowhere, rather than into
// whatever it had opened third.
TEST_F(Faults, ClosedStandardStreamsAreOpenedOnNullFirst)
{
    game_copy copy;
    apply(spoil::missing, copy.dir() / "bg.jpg");
    // The first two pictures' files are named pipes. Once through its
    // start-up, the game opens the first to save its title: the reader here
    // sees it write there (SDL 2) or close it again (SDL 3, which writes into
    // no pipe). Then it stops for good opening the second, which nobody opens
    // for reading.
    const std::string first_frame = first_frame_file(copy.dir());
    ASSERT_FALSE(first_frame.empty());
    const std::string second_frame = first_frame.substr(0, first_frame.size() - 5) + "2.bmp";
    ASSERT_EQ(mkfifo(first_frame.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(second_frame.c_str(), 0600), 0);
    const int reader = open(first_frame.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const pid_t pid = start_closed_game(copy.dir());
    ASSERT_GE(pid, 0);
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
    int status = 0;
    bool ended = false;
    for (;;) {
        pollfd first = {reader, POLLIN, 0};
        if (poll(&first, 1, 10) > 0 && (first.revents & (POLLIN | POLLHUP)) != 0)
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
    }
    std::vector<std::string> streams;
    for (int fd = 0; fd <= 2; ++fd)
        streams.push_back(link_of(fds + std::to_string(fd)));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(reader);
    ASSERT_FALSE(ended) << "the game ended before its first picture, status " << status;
    EXPECT_EQ(streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
}

}  // namespace
