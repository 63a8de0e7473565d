// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP): caught into a flag the screens poll, and raised again once the game has shut down.
#include "platform/ending_signals.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>

// A browser sends a page no signals: there the flag is never set.
#ifdef __EMSCRIPTEN__

void catch_ending_signals() {}
int ending_signal() { return 0; }
void release_ending_signals() {}

#else

namespace {

const int ENDING[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int ENDING_COUNT = sizeof ENDING / sizeof ENDING[0];

// Written by the handler, on whatever thread the signal reached, and read by
// the screens: the one kind of object a handler may write.
volatile std::sig_atomic_t caught = 0;
// What each signal did before the game caught it, and whether it was caught
// (an ignored one is left ignored).
struct sigaction before[ENDING_COUNT];
bool held[ENDING_COUNT];

extern "C" void on_ending_signal(int number)
{
    // The first that came is the one the game ends by.
    if (caught == 0)
        caught = number;
}

sigset_t ending_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : ENDING)
        sigaddset(&set, number);
    return set;
}

}  // namespace

void catch_ending_signals()
{
    caught = 0;
    struct sigaction action = {};
    action.sa_handler = on_ending_signal;
    // One handler at a time. A call the signal interrupts goes on as if it
    // had not come (a data file's read, the X connection's), and SDL_Delay
    // sleeps out its time. The handler runs once for each signal: a second of
    // the same kind, should shutdown hang, ends the game at once.
    action.sa_mask = ending_set();
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < ENDING_COUNT; ++i) {
        sigaction(ENDING[i], nullptr, &before[i]);
        held[i] = (before[i].sa_flags & SA_SIGINFO) != 0 || before[i].sa_handler != SIG_IGN;
        if (held[i])
            sigaction(ENDING[i], &action, nullptr);
    }
}

int ending_signal() { return caught; }

void release_ending_signals()
{
    // With the signals held back here, one that comes meanwhile is either
    // caught by the handler still in place on another thread, and read
    // below, or ends the process by its former action once let through.
    const sigset_t set = ending_set();
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &set, &mask);
    for (int i = 0; i < ENDING_COUNT; ++i)
        if (held[i])
            sigaction(ENDING[i], &before[i], nullptr);
    const int number = caught;
    if (number != 0) {
        std::signal(number, SIG_DFL);
        sigdelset(&mask, number);
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
        raise(number);
        // Not reached: the default action of each of the three ends the
        // process.
        std::_Exit(128 + number);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

#endif
