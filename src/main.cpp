// The game's entry function: start-up, the title screen, play, the end screen and shutdown.
#include "main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

#include "draw.h"
#include "globals.h"
#include "music.h"
#include "play.h"
#include "report.h"
#include "screens.h"
#include "still_picture.h"

namespace {

// The caption is the game's own text, whatever the release.
const char CAPTION[] = "ORBIDUO  ( Program By : vornet07 ) V 1.0";

// sdl12-compat queues at most 128 events and drops the rest without a word.
// A burst of mouse motion while the game is not polling (the pause after a
// won level, a busy or stopped machine) would push out a key release, and the
// balls would drift on. So only what the screens read is queued: key presses
// and releases, left presses and the quit request. Wheel notches arrive as
// presses of other buttons, and go too.
int SDLCALL keep_left_presses(const SDL_Event* event)
{
    return event->type != SDL_MOUSEBUTTONDOWN || event->button.button == SDL_BUTTON_LEFT;
}

void queue_only_what_the_game_reads()
{
    for (int type = SDL_NOEVENT + 1; type < SDL_NUMEVENTS; ++type)
        if (type != SDL_KEYDOWN && type != SDL_KEYUP && type != SDL_MOUSEBUTTONDOWN &&
            type != SDL_QUIT)
            SDL_EventState(static_cast<Uint8>(type), SDL_IGNORE);
    SDL_SetEventFilter(keep_left_presses);
}

// sdl12-compat falls back on a driver that shows nothing when it finds no
// display; the title screen would then wait for a click that cannot come.
// A driver the user chose on purpose (tests choose "dummy") is taken as it is.
bool shows_nothing()
{
    if (std::getenv("SDL_VIDEODRIVER") != nullptr)
        return false;
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr)
        return false;
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

// On X11, SDL2 presents the picture through an OpenGL renderer onto a window
// surface that is itself an OpenGL texture. Without a GPU that is Mesa's
// software OpenGL, whose libraries (LLVM among them) take most of start-up to
// load and whose flip is slower than SDL's own software renderer drawing
// straight into the window. The two settings go together: either alone still
// loads OpenGL. A value the user set stands. Asked once SDL knows its video
// driver: on Wayland SDL2 needs EGL for its window whatever it is told, so
// it is left its defaults there.
void present_without_opengl_on_x11()
{
    // Where SDL_Init failed for want of sound, video is not up yet: it is
    // brought up alone, as SDL_SetVideoMode would do. sdl12-compat counts it
    // as started by the SDL_Init that failed, and starts it only once stopped.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr || std::strcmp(name, "x11") != 0)
        return;
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// SDL_Init has libdbus look for the session bus. Where none is named and
// none listens at the runtime folder's usual place, libdbus forks a child to
// run "dbus-launch --autolaunch" for the X display, from its own folder or
// else from the PATH. With no dbus-launch to run, that child can only fail,
// and forking a process of this size costs start-up a few milliseconds, far
// more on a busy machine. Only then is the bus said to be off, by an address
// libdbus turns down at once; wherever a bus could be found, it is looked for
// as always. (SDL 2.32 no longer asks for a bus that is not named; the SDL
// 2.26 of Debian 12 does.)
bool no_session_bus_to_find()
{
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* display = std::getenv("DISPLAY");
    if ((named != nullptr && *named != '\0') || display == nullptr || *display == '\0')
        return false;
    struct stat socket_file;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &socket_file) == 0)
        return false;
    if (executable("/usr/bin/dbus-launch"))
        return false;
    // Searched as execvp searches, the system's default path when PATH is unset.
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/bin:/usr/bin";
    for (std::string::size_type start = 0, end; start <= folders.size(); start = end + 1) {
        end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (executable(folder + "/dbus-launch"))
            return false;
    }
    return true;
}

bool is_left_click(const SDL_Event& event)
{
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
}

// Waits, unpaced, for a left click; Escape and the quit request also leave it
// and skip play.
void title_screen(SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    bool start = false;
    while (!start) {
        while (SDL_PollEvent(&event)) {
            if (is_left_click(event))
                start = true;
            if (event.type == SDL_QUIT) {
                start = true;
                quit = true;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
                start = true;
                quit = true;
            }
        }
        draw_title_screen(look);
        SDL_Flip(screen);
    }
}

// The one paced loop: at most 100 frames a second.
void play_loop(play_state& play, SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    while (!quit) {
        fps.start();
        while (SDL_PollEvent(&event))
            play_input(play, event, quit);
        if (play_step(play, quit))
            SDL_Delay(WIN_PAUSE_MS);  // the won level's last picture stays up meanwhile
        draw_play_screen(play, look);
        SDL_Flip(screen);
        const int rest = frame_rest(fps.get_ticks());
        if (rest > 0)
            SDL_Delay(static_cast<Uint32>(rest));
    }
}

// Shows the total until a left click; Escape and the quit request do nothing
// here.
void end_screen(SDL_Event& event, bool& quit, const fonts_and_colors& look)
{
    quit = false;
    while (!quit) {
        while (SDL_PollEvent(&event))
            if (is_left_click(event))
                quit = true;
        draw_end_screen(look);
        SDL_Flip(screen);
    }
}

}  // namespace

extern "C" int SDL_main(int argc, char** args)
{
    keep_standard_streams_open();
    (void)argc;
    (void)args;

    set_up_play();
    play_state play;

    SDL_Event event;
    bool quit = false;

    // sdl12-compat scales the 640x480 picture to the screen. Without a GPU its
    // default smooth scaling costs more than the rest of a frame together
    // (about 5 ms a flip against 2), and on a screen larger than the picture it
    // blurs the hard-edged text and artwork. A method the user chose stands.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    // On Wayland a full-screen game needs no window decorations: SDL's own,
    // through libdecor, drew its frame's shadow into the picture, 12 pixels up
    // and to the left.
    setenv("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", "0", 0);
    if (no_session_bus_to_find())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // A warning written to a pipe whose reader has gone must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_Init(SDL_INIT_EVERYTHING);
    const bool audio = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) == 0;
    // Said only once the screen is known to be usable: a game that cannot
    // start says just why.
    const std::string sound_fault = audio ? "" : Mix_GetError();
    TTF_Init();
    present_without_opengl_on_x11();
    screen = SDL_SetVideoMode(WIDTH, HEIGHT, BPP, SDL_FULLSCREEN);
    if (screen == nullptr || shows_nothing()) {
        if (screen == nullptr)
            report_fatal("cannot open the 640x480 screen", SDL_GetError());
        else
            report_fatal("found no display to play on; start the game from a desktop session",
                         nullptr);
        TTF_Quit();
        Mix_CloseAudio();
        SDL_Quit();
        return 1;
    }
    // Only once the screen is up: when SDL_Init fails (a sound driver that
    // cannot start), SDL_SetVideoMode starts the video itself and sets every
    // event state back to its default.
    queue_only_what_the_game_reads();
    if (!audio)
        warn("no sound device, playing silent", sound_fault.c_str());
    Mix_Music* music = audio ? load_music("music.wav") : nullptr;
    SDL_WM_SetCaption(CAPTION, nullptr);
    ball = load_image("ball.bmp");
    wall_text = load_image("wall.jpg");
    bg = load_image("bg.jpg");
    const fonts_and_colors look = open_fonts_and_colors();

    title_screen(event, quit, look);

    place_balls(play);
    Mix_PlayMusic(music, -1);
    play_loop(play, event, quit, look);

    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = audio ? load_music("end.wav") : nullptr;
    Mix_PlayMusic(music, -1);
    end_screen(event, quit, look);

    // Released in the reverse order of start-up, SDL itself last.
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    free_still_picture();
    SDL_FreeSurface(ball);
    SDL_FreeSurface(wall_text);
    SDL_FreeSurface(bg);
    ball = wall_text = bg = nullptr;
    TTF_CloseFont(look.font);
    TTF_CloseFont(look.font2);
    TTF_Quit();
    SDL_Quit();
    screen = nullptr;
    return 0;
}
