// The game's entry function, which runs start-up, the three screens and shutdown.
#pragma once

// Returns 0 after the end screen is clicked away, 1 when there is no display
// to play on; after SIGTERM, SIGINT or SIGHUP it shuts down and ends the
// process by that signal. Its arguments are not read.
extern "C" int SDL_main(int argc, char** args);
