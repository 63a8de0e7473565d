// Which way the game presents its picture, chosen from the video driver, the screen, whether a GPU can be reached and what the user set.
#pragma once

#include <string>

enum class presenter {
    // SDL's own defaults: its OpenGL renderer where a GPU does the scaling,
    // and whatever suits a driver that shows nothing.
    sdl_defaults,
    // X11 without a GPU on a screen of the picture's size: SDL's software
    // renderer draws straight into the window, and no OpenGL is loaded.
    software_renderer,
    // X11 without a GPU on a larger screen: the software renderer's window,
    // into which the game scales the parts of the picture that changed and
    // hands only those to the X server.
    game_scales,
    // Wayland without a GPU on a larger screen: a window of the picture's
    // size, which the compositor scales to the screen.
    compositor_scales,
    // The user chose how SDL renders (SDL_RENDER_DRIVER or
    // SDL_FRAMEBUFFER_ACCELERATION): nothing is changed.
    as_the_user_set,
};

struct presenter_facts {
    std::string video_driver;       // SDL's name for it: "x11", "wayland", "dummy"...
    bool gpu = false;               // a GPU render node the game can open
    bool user_renderer = false;     // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION of the user's
    bool user_sdl12compat = false;  // an SDL12COMPAT_ setting of the user's
    bool screen_is_picture = true;  // the screen is as large as the picture
};

presenter choose_presenter(const presenter_facts& facts);

// Whether a folder (/dev/dri) holds a GPU render node that the game can
// open: Mesa reaches a GPU through one, and without one draws on the
// processor.
bool render_node_in(const char* folder);

// The name the presenter goes by in the tests' messages.
const char* presenter_name(presenter way);

// The size of the full-screen mode whose window the compositor scales to a
// screen: the picture's own where SDL keeps a mode's proportions itself (SDL
// 3, asked to); else, as SDL 2 stretches a mode to the whole screen, the
// screen's proportions around the picture at its own size.
struct mode_size {
    int w, h;
};
mode_size mode_for_the_compositor(int screen_w, int screen_h, int picture_w, int picture_h,
                                  bool sdl_keeps_proportions);
