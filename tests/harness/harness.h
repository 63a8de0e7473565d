// Runs the real game inside a test program with scripted input, a virtual clock and a look at every picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SDL.h"

#include "shared/colours.h"

namespace harness {

// The game's calls to SDL_PollEvent, SDL_GetTicks, SDL_Delay and SDL_Flip are
// redirected here at link time (so are a test program's own calls to them). A "pass" is one round of a screen, from its
// event poll to its flip: pass n is the one that polls after n flips.
struct options {
    Uint32 flip_cost_ms = 1;  // virtual time each flip takes
    bool real_flip = true;    // also present the picture through SDL
    int max_flips = 100000;   // a script that never ends the game fails here
    // At SDL_Quit, the call log so far goes to stderr on one line, "harness:
    // calls: A; B; ...": a game that ends by a signal dies right after, before
    // the test could read it, and a death test reads its stderr.
    bool calls_to_stderr_at_quit = false;
};

void reset(const options& opts = options());

// Events polled in pass n, delivered in the order queued. Events for a pass
// that has already gone by are delivered at the next poll.
void queue(int pass, const SDL_Event& event);
SDL_Event key_down(SDLKey key);
SDL_Event key_up(SDLKey key);
SDL_Event mouse_down(Uint8 button);
SDL_Event mouse_up(Uint8 button);
SDL_Event quit_request();

// Called after each flip with the flip's index (0 for the first) and the
// screen surface, whose pixels then hold the picture just presented.
void on_flip(std::function<void(int flip, SDL_Surface* screen)> observer);
// Called at each of the game's SDL_Delay calls, before the virtual clock
// moves on, with the milliseconds asked for.
void on_delay(std::function<void(Uint32 ms)> observer);
// Adds a line of the test's own to the call log, to show where in it the
// test did something.
void note(const std::string& line);

// Called as the game hands a picture file to its decoder, after the game's
// own checks of it, with the file's name: a test may change the file there.
void before_decoding(std::function<void(const std::string& file)> observer);

int flips();
Uint32 now_ms();
// Sets the virtual clock, for instance just short of its 32-bit wrap.
void set_clock(Uint32 ms);
// The SDL_Delay calls the game made, in order.
const std::vector<Uint32>& delays();
// The game's start-up, music and shutdown calls, in order, each with what
// tells it apart: "SDL_Init", "SDL_SetEventFilter", "Mix_LoadMUSType_RW
// music.wav WAV closed by the mixer", "IMG_LoadJPG_RW bg.jpg", "TTF_OpenFontRW
// b.ttf 36 closed by the font" (the loaders with the data file they were
// given), "SDL_WM_SetCaption <caption>", "Mix_PlayMusic", "Mix_HaltMusic",
// "Mix_FreeMusic", "SDL_FreeSurface bg" (only the three images are logged
// there), "TTF_CloseFont", "TTF_Quit", "Mix_CloseAudio", "SDL_Quit", and
// "flip" for each flip. The loaders that open a file by its name, "IMG_Load
// FILE", "TTF_OpenFont FILE POINTS" and "Mix_LoadMUS FILE", are logged too.
const std::vector<std::string>& calls();

// Runs the game's entry function with dir as the working directory (the game
// folder by default) and returns its status. The dummy drivers are used
// unless the environment chooses others.
int run_game(const std::string& dir = ORBIDUO_GAME_DIR);

struct rgb {
    Uint8 r, g, b;
    bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const rgb& o) const { return !(*this == o); }
};
rgb pixel(SDL_Surface* surface, int x, int y);
// One of the game's colours as a pixel reads it, and as SDL_ttf takes it.
inline rgb pixel_of(rgb_colour c) { return {c.r, c.g, c.b}; }
inline SDL_Color text_colour(rgb_colour c) { return {c.r, c.g, c.b, 0}; }

// Whether the screen shows text, rendered with the game's solid renderer in
// the given font file, size and colour, centred on the 640-pixel width with
// its top edge at y: every opaque pixel of the rendered line must be there.
// Run it inside an on_flip observer, while the game's font library is up.
bool shows_text(SDL_Surface* screen, const char* font_file, int points, const std::string& text, SDL_Color color,
                int y);

}  // namespace harness

std::ostream& operator<<(std::ostream& out, const harness::rgb& c);
