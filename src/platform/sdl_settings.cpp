// What the game asks of SDL beyond its calls: nearest scaling, no decorations on Wayland, X11 where it is offered, whether it looks for a session bus, and which events it queues.
#include "platform/sdl_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SDL.h"

#include "platform/presenter.h"

namespace {

// The drivers the game names where an X display is named.
const char X11_THEN_WAYLAND[] = "x11,wayland";

bool named(const char* value) { return value != nullptr && *value != '\0'; }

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

// sdl12-compat queues at most 128 events and drops the rest without a word.
// A burst of mouse motion while the game is not polling (the pause after a
// won level, a busy or stopped machine) would push out a key release, and the
// balls would drift on. So only what the screens read is queued: key presses
// and releases, left presses and the quit request. Wheel notches arrive as
// presses of other buttons, and go too. An expose goes to the presenter.
int SDLCALL keep_left_presses(const SDL_Event* event)
{
    if (event->type == SDL_VIDEOEXPOSE) {
        picture_lost();
        return 0;
    }
    return event->type != SDL_MOUSEBUTTONDOWN || event->button.button == SDL_BUTTON_LEFT;
}

}  // namespace

void ask_sdl_before_it_starts()
{
    // sdl12-compat scales the 640x480 picture to the screen. Without a GPU its
    // default smooth scaling costs more than the rest of a frame together,
    // and on a screen larger than the picture it blurs the hard-edged text and
    // artwork. A method the user chose stands.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    // On Wayland a full-screen game needs no window decorations: SDL's own,
    // through libdecor, drew its frame's shadow into the picture, 12 pixels up
    // and to the left.
    setenv("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR", "0", 0);
    if (no_session_bus_to_find())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Where an X display is named the game plays on it, and on Wayland
    // should the X server not answer. A Wayland session runs Xwayland beside
    // it, so both are named there: SDL 2 takes X11, SDL 3 Wayland where the
    // compositor paces frames (its fifo protocol), which serves a program
    // that waits for the display to present; this game paces itself and does
    // not wait. On X11 SDL can draw into the window without OpenGL, where on
    // Wayland it needs EGL. Outside a desktop session (under Xvfb) it also
    // spares SDL 3 looking for a compositor, and libwayland's complaint that
    // there is no runtime folder.
    if (!named(std::getenv("SDL_VIDEODRIVER")) && named(std::getenv("DISPLAY")))
        setenv("SDL_VIDEODRIVER", X11_THEN_WAYLAND, 1);
}

bool user_named_video_driver()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return named(driver) && std::strcmp(driver, X11_THEN_WAYLAND) != 0;
}

void queue_only_what_the_game_reads()
{
    // An expose is kept only to tell the presenter that the window was drawn
    // over; the filter takes it out again.
    for (int type = SDL_NOEVENT + 1; type < SDL_NUMEVENTS; ++type)
        if (type != SDL_KEYDOWN && type != SDL_KEYUP && type != SDL_MOUSEBUTTONDOWN && type != SDL_QUIT &&
            type != SDL_VIDEOEXPOSE)
            SDL_EventState(static_cast<Uint8>(type), SDL_IGNORE);
    SDL_SetEventFilter(keep_left_presses);
}
