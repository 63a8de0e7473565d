// Runs the real game inside a test program with scripted input, a virtual clock and a look at every picture.
#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <ostream>

#include "SDL_image.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

#include "files/data_file.h"
#include "files/pcm_view.h"
#include "main.h"
#include "pixel_value.h"
#include "rules/key_event.h"
#include "shared/globals.h"

extern "C" {
// With the linker's wrap option, a call to a listed function lands in its __wrap_ twin, and the
// __real_ name reaches the function itself. The linker matches these names letter by letter, so
// they need C linkage and must agree with the wrapped symbol. SDL_PollEvent, SDL_GetTicks and
// SDL_Delay have no __real_ twin here because the script and the virtual clock replace them
// outright.
int __real_SDL_Flip(SDL_Surface* screen);
int __wrap_SDL_PollEvent(SDL_Event* event);
Uint32 __wrap_SDL_GetTicks(void);
void __wrap_SDL_Delay(Uint32 ms);
int __wrap_SDL_Flip(SDL_Surface* screen);

// Passed through, and logged.
int __real_SDL_Init(Uint32 flags);
int __wrap_SDL_Init(Uint32 flags);
void __real_SDL_Quit(void);
void __wrap_SDL_Quit(void);
SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
void __real_SDL_SetEventFilter(SDL_EventFilter filter);
void __wrap_SDL_SetEventFilter(SDL_EventFilter filter);
void __real_SDL_WM_SetCaption(const char* title, const char* icon);
void __wrap_SDL_WM_SetCaption(const char* title, const char* icon);
void __real_SDL_FreeSurface(SDL_Surface* surface);
void __wrap_SDL_FreeSurface(SDL_Surface* surface);
// These belong to the game, not to a library. They are wrapped to learn which file a handle came
// from, since the loaders further down receive just the handle.
SDL_RWops* __real_open_data_file(const char* filename, data_kind kind);
SDL_RWops* __wrap_open_data_file(const char* filename, data_kind kind);
SDL_RWops* __real_read_data_file(const char* filename, data_kind kind, Sint64 most_bytes);
SDL_RWops* __wrap_read_data_file(const char* filename, data_kind kind, Sint64 most_bytes);
SDL_RWops* __real_open_pcm_view(SDL_RWops* file, const pcm_layout* layout);
SDL_RWops* __wrap_open_pcm_view(SDL_RWops* file, const pcm_layout* layout);
SDL_Surface* __real_IMG_LoadBMP_RW(SDL_RWops* file);
SDL_Surface* __wrap_IMG_LoadBMP_RW(SDL_RWops* file);
SDL_Surface* __real_IMG_LoadJPG_RW(SDL_RWops* file);
SDL_Surface* __wrap_IMG_LoadJPG_RW(SDL_RWops* file);
SDL_Surface* __real_IMG_Load(const char* file);
SDL_Surface* __wrap_IMG_Load(const char* file);
int __real_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk);
int __wrap_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk);
void __real_Mix_CloseAudio(void);
void __wrap_Mix_CloseAudio(void);
Mix_Music* __real_Mix_LoadMUSType_RW(SDL_RWops* file, Mix_MusicType type, int freesrc);
Mix_Music* __wrap_Mix_LoadMUSType_RW(SDL_RWops* file, Mix_MusicType type, int freesrc);
Mix_Music* __real_Mix_LoadMUS(const char* file);
Mix_Music* __wrap_Mix_LoadMUS(const char* file);
int __real_Mix_PlayMusic(Mix_Music* music, int loops);
int __wrap_Mix_PlayMusic(Mix_Music* music, int loops);
int __real_Mix_HaltMusic(void);
int __wrap_Mix_HaltMusic(void);
void __real_Mix_FreeMusic(Mix_Music* music);
void __wrap_Mix_FreeMusic(Mix_Music* music);
int __real_TTF_Init(void);
int __wrap_TTF_Init(void);
void __real_TTF_Quit(void);
void __wrap_TTF_Quit(void);
TTF_Font* __real_TTF_OpenFontRW(SDL_RWops* file, int freesrc, int points);
TTF_Font* __wrap_TTF_OpenFontRW(SDL_RWops* file, int freesrc, int points);
TTF_Font* __real_TTF_OpenFont(const char* file, int points);
TTF_Font* __wrap_TTF_OpenFont(const char* file, int points);
void __real_TTF_CloseFont(TTF_Font* font);
void __wrap_TTF_CloseFont(TTF_Font* font);
}

namespace harness {
namespace {

// What a run needs and records is kept in one value, so that reset can clear it with a single
// assignment and no leftover reaches the next test.
struct state {
    options opts;
    // Keyed by pass and kept in rising order, so the first entry is the earliest pass; the deque
    // keeps the order of queueing within a pass.
    std::map<int, std::deque<SDL_Event>> script;
    std::function<void(int, SDL_Surface*)> observer;
    std::function<void(Uint32)> delay_observer;
    std::function<void(const std::string&)> decoding;
    // Flips finished so far, which is also the number of the pass now running.
    int flips = 0;
    Uint32 clock = 0;
    std::vector<Uint32> delays;
    std::vector<std::string> calls;
    std::map<SDL_RWops*, std::string> opened;  // each data file opened, by the handle it became
};

// Built at first use, so it is ready however early a test program calls in. The object stays the
// same one across resets, which replace its contents.
state& current()
{
    static state s;
    return s;
}

// SDL_Event is a union whose members begin with the type, so e.type and e.button.type are the same
// storage. The position is fixed, with x at half the 640-pixel width.
SDL_Event button_event(Uint8 type, Uint8 button)
{
    SDL_Event e = {};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 320;
    e.button.y = 240;
    return e;
}

}  // namespace

// Call it before queue, on_flip and the other setters, because it drops the script, the observers
// and both logs and puts the clock and the flip count back to 0.
void reset(const options& opts)
{
    // This comes before the reserving below: the assignment replaces the vectors, and room
    // reserved earlier would be lost with them.
    current() = state();
    current().opts = opts;
    // Room made at once for a flip and a delay a pass, and what comes
    // between: the logs then take no more memory as the game runs, and a test
    // that watches the game's memory sees the game's alone.
    const std::size_t room = static_cast<std::size_t>(opts.max_flips) + 1024;
    // The default max_flips of 100000 gives room for 101024 entries in each log.
    current().calls.reserve(room);
    current().delays.reserve(room);
}

// Pass 0 is the one before the first flip. Queueing for a pass with no events yet creates its
// entry.
void queue(int pass, const SDL_Event& event) { current().script[pass].push_back(event); }

SDL_Event key_down(SDLKey key) { return key_event(SDL_KEYDOWN, key); }
SDL_Event key_up(SDLKey key) { return key_event(SDL_KEYUP, key); }
SDL_Event mouse_down(Uint8 button) { return button_event(SDL_MOUSEBUTTONDOWN, button); }
SDL_Event mouse_up(Uint8 button) { return button_event(SDL_MOUSEBUTTONUP, button); }

SDL_Event quit_request()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    e.quit.type = SDL_QUIT;
    return e;
}

// There is one observer at a time: a later call replaces it, and an empty function turns it off.
// The same holds for on_delay and before_decoding.
void on_flip(std::function<void(int, SDL_Surface*)> observer) { current().observer = std::move(observer); }
void on_delay(std::function<void(Uint32)> observer) { current().delay_observer = std::move(observer); }
void note(const std::string& line) { current().calls.push_back(line); }

void before_decoding(std::function<void(const std::string&)> observer)
{
    current().decoding = std::move(observer);
}

// Inside an on_flip observer this equals the index passed in, as the count goes up after the
// observer returns.
int flips() { return current().flips; }
Uint32 now_ms() { return current().clock; }
// Later flips and delays add to this value in unsigned 32-bit arithmetic: set to 4294967290, a
// delay of 10 ms leaves the clock at 4.
void set_clock(Uint32 ms) { current().clock = ms; }
const std::vector<Uint32>& delays() { return current().delays; }
// This is the live log, not a copy, so a reference kept by a test sees later calls and is emptied
// by reset.
const std::vector<std::string>& calls() { return current().calls; }

// It does not reset anything: a second run without reset goes on with the first one's flip count,
// clock and logs. The change of folder lasts after the return, so a relative dir in a later call
// starts from there. A result of -1 can mean that the folder could not be entered and the game
// never started.
int run_game(const std::string& dir)
{
    // The last argument 0 keeps a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "harness: cannot enter %s\n", dir.c_str());
        return -1;
    }
    // A writable array, because a program may change its argument strings; the list ends with a
    // null pointer as main's does.
    char name[] = "orbiduo";
    char* args[] = {name, nullptr};
    return SDL_main(1, args);
}

// The caller keeps x and y inside the surface. The channels are worked out from the surface's own
// format, so a colour which that format cannot hold exactly comes back altered.
rgb pixel(SDL_Surface* surface, int x, int y)
{
    rgb c;
    SDL_GetRGB(pixel_value(surface, x, y), surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Renders the same line off screen and compares its letter pixels with the screen's, stopping at
// the first that differs. A font that does not open or a line that does not render counts as not
// shown.
bool shows_text(SDL_Surface* screen, const char* font_file, int points, const std::string& text, SDL_Color color,
                int y)
{
    // The real calls, so that the look stays out of the game's call log.
    TTF_Font* font = __real_TTF_OpenFont(font_file, points);
    if (font == nullptr)
        return false;
    SDL_Surface* line = TTF_RenderText_Solid(font, text.c_str(), color);
    // The rendered line is a surface of its own and outlives the font.
    __real_TTF_CloseFont(font);
    if (line == nullptr)
        return false;
    const int left = (640 - line->w) / 2;
    const rgb want = {color.r, color.g, color.b};
    bool all_there = true;
    int opaque = 0;
    SDL_LockSurface(line);
    for (int row = 0; row < line->h && all_there; ++row) {
        // Rows are pitch bytes apart, which can be more than the width because of padding.
        const Uint8* bytes = static_cast<const Uint8*>(line->pixels) + row * line->pitch;
        for (int col = 0; col < line->w; ++col) {
            // The solid renderer's 8-bit surface: index 0 is the transparent
            // background, every other index is the text colour.
            if (bytes[col] == 0)
                continue;
            const int sx = left + col, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= screen->w || sy >= screen->h)
                continue;
            ++opaque;
            // The break leaves just the inner loop; all_there, now false, ends the outer one, so
            // the surface is still unlocked and freed below.
            if (pixel(screen, sx, sy) != want) {
                all_there = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(line);
    __real_SDL_FreeSurface(line);
    // Without the count, a line with no opaque pixel on the screen, such as one of spaces, would
    // pass with nothing compared.
    return all_there && opaque > 0;
}

}  // namespace harness

std::ostream& operator<<(std::ostream& out, const harness::rgb& c)
{
    // Uint8 is a character type, and without the casts the stream would print characters instead
    // of numbers.
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

using harness::current;

namespace {
// Writes to the same list as note, so a test's own lines stand among the game's calls in the order
// they happened.
void log_call(const std::string& call) { current().calls.push_back(call); }
}  // namespace

// Hands out one scripted event a call and 0 when none is due, which ends a polling loop. After 3
// flips, with pass 1 used up and two events in pass 3, the first call erases pass 1 and gives one
// event, the second gives the other, and the third erases pass 3 and returns 0.
int __wrap_SDL_PollEvent(SDL_Event* event)
{
    auto& script = current().script;
    // The first pass with events left that is due now (or overdue).
    for (auto it = script.begin(); it != script.end() && it->first <= current().flips;) {
        if (it->second.empty()) {
            it = script.erase(it);
            continue;
        }
        if (event != nullptr)
            *event = it->second.front();
        it->second.pop_front();
        return 1;
    }
    return 0;
}

// Time stands still between flips and delays, so a loop that waits on the clock alone would never
// end.
Uint32 __wrap_SDL_GetTicks(void) { return current().clock; }

// Returns without sleeping; just the virtual clock moves, so a run's timing does not depend on the
// machine.
void __wrap_SDL_Delay(Uint32 ms)
{
    if (current().delay_observer)
        current().delay_observer(ms);
    current().delays.push_back(ms);
    current().clock += ms;
}

// The order matters to observers: the clock already includes this flip's cost and "flip" is
// already logged, so a note made there follows it, while the count still equals the flip's index.
int __wrap_SDL_Flip(SDL_Surface* screen)
{
    harness::state& s = current();
    // With real_flip off, the game gets 0, SDL's value for success.
    const int result = s.opts.real_flip ? __real_SDL_Flip(screen) : 0;
    s.clock += s.opts.flip_cost_ms;
    log_call("flip");
    if (s.observer)
        s.observer(s.flips, screen);
    ++s.flips;
    // The flip after the allowed number ends the program: with max_flips at 100, the 101st. _Exit
    // leaves at once with status 98, running no exit handlers or destructors in the middle of the
    // game.
    if (s.flips > s.opts.max_flips) {
        std::fprintf(stderr, "harness: the game is still running after %d flips\n", s.flips);
        std::_Exit(98);
    }
    return result;
}

// Logged before the real call, as in the wrappers below, so the entry is there even if the call
// fails; the log does not tell the result.
int __wrap_SDL_Init(Uint32 flags)
{
    log_call("SDL_Init");
    return __real_SDL_Init(flags);
}

void __wrap_SDL_Quit(void)
{
    log_call("SDL_Quit");
    __real_SDL_Quit();
    // The line is built whole and written in one go, with "SDL_Quit" already in it.
    if (current().opts.calls_to_stderr_at_quit) {
        std::string line = "harness: calls:";
        for (const std::string& call : current().calls)
            line += " " + call + ";";
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags)
{
    // The flags are compared as a whole, so fullscreen joined with another flag reads "other
    // flags".
    log_call("SDL_SetVideoMode " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp) +
             (flags == SDL_FULLSCREEN ? " fullscreen" : " other flags"));
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

void __wrap_SDL_SetEventFilter(SDL_EventFilter filter)
{
    log_call(filter != nullptr ? "SDL_SetEventFilter" : "SDL_SetEventFilter (none)");
    __real_SDL_SetEventFilter(filter);
}

void __wrap_SDL_WM_SetCaption(const char* title, const char* icon)
{
    log_call(std::string("SDL_WM_SetCaption ") + (title ? title : "(null)"));
    __real_SDL_WM_SetCaption(title, icon);
}

// Recognises the three images by the game's global pointers, which must still hold the surface at
// the time of the call. The null checks keep a null argument from matching a global that is null.
// Other surfaces are freed without a log entry.
void __wrap_SDL_FreeSurface(SDL_Surface* surface)
{
    if (surface != nullptr && surface == ball)
        log_call("SDL_FreeSurface ball");
    else if (surface != nullptr && surface == wall_text)
        log_call("SDL_FreeSurface wall_text");
    else if (surface != nullptr && surface == bg)
        log_call("SDL_FreeSurface bg");
    __real_SDL_FreeSurface(surface);
}

namespace {
// The name of an open data file, for the loader it is given to.
std::string name_of(SDL_RWops* file)
{
    // Uses find because the index operator would add an empty entry for an unknown handle.
    const auto it = current().opened.find(file);
    return it != current().opened.end() ? it->second : "(not a data file)";
}
}  // namespace

// The opening itself is not logged; its name shows up when a loader gets the handle. Assigning by
// index lets a handle at a reused address take the new file's name.
SDL_RWops* __wrap_open_data_file(const char* filename, data_kind kind)
{
    SDL_RWops* file = __real_open_data_file(filename, kind);
    if (file != nullptr)
        current().opened[file] = filename;
    return file;
}

SDL_RWops* __wrap_read_data_file(const char* filename, data_kind kind, Sint64 most_bytes)
{
    SDL_RWops* file = __real_read_data_file(filename, kind, most_bytes);
    if (file != nullptr)
        current().opened[file] = filename;
    return file;
}

// The plain view of a WAV file goes by the file's name.
SDL_RWops* __wrap_open_pcm_view(SDL_RWops* file, const pcm_layout* layout)
{
    // Copied before the real call, so the name does not depend on what that call does with the
    // file. A view of music.wav is thus logged by the mixer's loader as "music.wav".
    const std::string name = name_of(file);
    SDL_RWops* view = __real_open_pcm_view(file, layout);
    if (view != nullptr)
        current().opened[view] = name;
    return view;
}

// The observer runs between the log entry and the decoder, so its notes follow the entry and a
// change it makes to the file comes before decoding.
SDL_Surface* __wrap_IMG_LoadBMP_RW(SDL_RWops* file)
{
    log_call("IMG_LoadBMP_RW " + name_of(file));
    if (current().decoding)
        current().decoding(name_of(file));
    return __real_IMG_LoadBMP_RW(file);
}

SDL_Surface* __wrap_IMG_LoadJPG_RW(SDL_RWops* file)
{
    log_call("IMG_LoadJPG_RW " + name_of(file));
    if (current().decoding)
        current().decoding(name_of(file));
    return __real_IMG_LoadJPG_RW(file);
}

SDL_Surface* __wrap_IMG_Load(const char* file)
{
    log_call(std::string("IMG_Load ") + file);
    return __real_IMG_Load(file);
}

// The format is logged as a decimal number: 22050, AUDIO_S16LSB, 2 and 4096 give "Mix_OpenAudio
// 22050 32784 2 4096".
int __wrap_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk)
{
    log_call("Mix_OpenAudio " + std::to_string(rate) + " " + std::to_string(format) + " " +
             std::to_string(channels) + " " + std::to_string(chunk));
    return __real_Mix_OpenAudio(rate, format, channels, chunk);
}

void __wrap_Mix_CloseAudio(void)
{
    log_call("Mix_CloseAudio");
    __real_Mix_CloseAudio();
}

Mix_Music* __wrap_Mix_LoadMUSType_RW(SDL_RWops* file, Mix_MusicType type, int freesrc)
{
    log_call("Mix_LoadMUSType_RW " + name_of(file) + (type == MUS_WAV ? " WAV" : " other type") +
             (freesrc ? " closed by the mixer" : " kept open"));
    return __real_Mix_LoadMUSType_RW(file, type, freesrc);
}

Mix_Music* __wrap_Mix_LoadMUS(const char* file)
{
    log_call(std::string("Mix_LoadMUS ") + file);
    return __real_Mix_LoadMUS(file);
}

// Just -1 reads "looping"; any other count, 0 included, reads "once".
int __wrap_Mix_PlayMusic(Mix_Music* music, int loops)
{
    log_call(std::string("Mix_PlayMusic") + (music ? "" : " (none)") + (loops == -1 ? " looping" : " once"));
    return __real_Mix_PlayMusic(music, loops);
}

int __wrap_Mix_HaltMusic(void)
{
    log_call("Mix_HaltMusic");
    return __real_Mix_HaltMusic();
}

// A null music is still logged, marked "(none)", so a test can tell a shutdown without music from
// one that skipped the call.
void __wrap_Mix_FreeMusic(Mix_Music* music)
{
    log_call(std::string("Mix_FreeMusic") + (music ? "" : " (none)"));
    __real_Mix_FreeMusic(music);
}

int __wrap_TTF_Init(void)
{
    log_call("TTF_Init");
    return __real_TTF_Init();
}

void __wrap_TTF_Quit(void)
{
    log_call("TTF_Quit");
    __real_TTF_Quit();
}

TTF_Font* __wrap_TTF_OpenFontRW(SDL_RWops* file, int freesrc, int points)
{
    log_call("TTF_OpenFontRW " + name_of(file) + " " + std::to_string(points) +
             (freesrc ? " closed by the font" : " kept open"));
    return __real_TTF_OpenFontRW(file, freesrc, points);
}

TTF_Font* __wrap_TTF_OpenFont(const char* file, int points)
{
    log_call(std::string("TTF_OpenFont ") + file + " " + std::to_string(points));
    return __real_TTF_OpenFont(file, points);
}

void __wrap_TTF_CloseFont(TTF_Font* font)
{
    log_call(std::string("TTF_CloseFont") + (font ? "" : " (none)"));
    __real_TTF_CloseFont(font);
}
