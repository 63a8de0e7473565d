// The few calls of SDL 2 (or of sdl2-compat over SDL 3) that the game makes past sdl12-compat, on the window sdl12-compat made for the screen.
#pragma once

#include <cstdint>

// SDL 2's stable ABI, as much of it as these calls need.
namespace sdl2 {
struct rect {
    int x, y, w, h;
};
struct pixel_format {
    std::uint32_t format;
    void* palette;
    std::uint8_t bits_per_pixel, bytes_per_pixel, padding[2];
    std::uint32_t r_mask, g_mask, b_mask, a_mask;
};
struct surface {
    std::uint32_t flags;
    pixel_format* format;
    int w, h, pitch;
    void* pixels;
};
struct window;
}  // namespace sdl2

// The window behind sdl12-compat's screen, or null where there is none or
// no sdl12-compat (another SDL 1.2, the web build).
sdl2::window* sdl2_screen_window();

// The window's own pixels (a shared-memory image on X11 when SDL draws
// without OpenGL), or null.
sdl2::surface* sdl2_window_pixels(sdl2::window* window);

// Puts the rectangles of the window's pixels on the screen; false if SDL
// failed to.
bool sdl2_show_window_pixels(sdl2::window* window, const sdl2::rect* rects, int count);

// Gives SDL 2 a hint by its own call as well as by the environment: SDL 3
// (under sdl2-compat) reads a copy of the environment made as it started,
// which a variable set later does not reach. A hint the user set in the
// environment is not overridden.
void sdl2_hint(const char* name, const char* value);

// Whether the SDL 2 in use is sdl2-compat over SDL 3 (which numbers its
// releases from 2.32.50 on).
bool sdl2_over_sdl3();

// Turns the window into one of the given size, full screen as a mode of its
// own; false if SDL refused.
bool sdl2_full_screen_mode(sdl2::window* window, int w, int h);
