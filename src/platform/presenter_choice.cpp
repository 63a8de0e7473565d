// Which way the game presents its picture, chosen from the video driver, the screen, whether a GPU can be reached and what the user set.
#include "platform/presenter_choice.h"

#include <cstring>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

presenter choose_presenter(const presenter_facts& facts)
{
    if (facts.user_renderer)
        return presenter::as_the_user_set;
    const bool x11 = facts.video_driver == "x11";
    const bool wayland = facts.video_driver == "wayland";
    // With a GPU, SDL's OpenGL renderer scales for next to nothing; a driver
    // that shows nothing needs no care.
    if (facts.gpu || (!x11 && !wayland))
        return presenter::sdl_defaults;
    // Without a GPU, OpenGL on X11 is Mesa's software one: its libraries take
    // most of start-up to load and its flip is slower than SDL's software
    // renderer. A scaling of the user's (an SDL12COMPAT_ setting) is left to
    // sdl12-compat.
    if (x11)
        return facts.screen_is_picture || facts.user_sdl12compat ? presenter::software_renderer
                                                                 : presenter::game_scales;
    // SDL's Wayland window draws through EGL whatever it is told, so there
    // only a smaller window makes the work smaller.
    return facts.screen_is_picture || facts.user_sdl12compat ? presenter::sdl_defaults
                                                             : presenter::compositor_scales;
}

bool render_node_in(const char* folder)
{
#if defined(__EMSCRIPTEN__)
    (void)folder;
    return false;
#else
    DIR* nodes = opendir(folder);
    if (nodes == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(nodes)) {
        if (std::strncmp(entry->d_name, "renderD", 7) != 0)
            continue;
        const int fd = open((std::string(folder) + "/" + entry->d_name).c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            found = true;
            break;
        }
    }
    closedir(nodes);
    return found;
#endif
}

const char* presenter_name(presenter way)
{
    switch (way) {
    case presenter::sdl_defaults: return "SDL's defaults";
    case presenter::software_renderer: return "SDL's software renderer";
    case presenter::game_scales: return "the game's own scaling";
    case presenter::compositor_scales: return "the compositor's scaling";
    case presenter::as_the_user_set: return "as the user set";
    }
    return "?";
}

mode_size mode_for_the_compositor(int screen_w, int screen_h, int picture_w, int picture_h,
                                  bool sdl_keeps_proportions)
{
    if (sdl_keeps_proportions || screen_w <= 0 || screen_h <= 0)
        return mode_size{picture_w, picture_h};
    const long long wide = static_cast<long long>(screen_w) * picture_h;
    const long long tall = static_cast<long long>(screen_h) * picture_w;
    // Rounded to the nearest pixel: a 16:9 screen has no whole one.
    if (wide > tall)
        return mode_size{static_cast<int>((2 * wide / screen_h + 1) / 2), picture_h};
    return mode_size{picture_w, static_cast<int>((2 * tall / screen_w + 1) / 2)};
}
