// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP): caught into a flag the screens poll, and raised again once the game has shut down.
#pragma once

// Called first, before SDL starts: from then on each of the three signals
// only sets the flag, whichever thread it reaches. A signal the game was
// started with ignored (SIGHUP under nohup, SIGINT in a script's background
// job) stays ignored. SDL 2 and SDL 3 turn SIGINT and SIGTERM into the quit
// request, which the end screen ignores, but only where a signal is still at
// its default action, so they leave these alone.
void catch_ending_signals();

// The signal that asked the game to end, or 0 while none has.
int ending_signal();

// Called last, once the game has shut down: when a signal asked it to end, it
// ends the process by that signal's default action, so that whoever started
// the game sees it killed by that signal, as if it had never been caught.
// Otherwise it gives each of the three signals back the action it had before
// and returns.
void release_ending_signals();
