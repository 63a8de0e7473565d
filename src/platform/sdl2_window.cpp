// The few calls of SDL 2 (or of sdl2-compat over SDL 3) that the game makes past sdl12-compat, on the window sdl12-compat made for the screen.
#include "platform/sdl2_window.h"

#if defined(__EMSCRIPTEN__)

sdl2::window* sdl2_screen_window() { return nullptr; }
sdl2::surface* sdl2_window_pixels(sdl2::window*) { return nullptr; }
bool sdl2_show_window_pixels(sdl2::window*, const sdl2::rect*, int) { return false; }
void sdl2_hint(const char*, const char*) {}
bool sdl2_over_sdl3() { return false; }
bool sdl2_full_screen_mode(sdl2::window*, int, int) { return false; }

#else

#include <dlfcn.h>

namespace {

// SDL 2's value.
constexpr std::uint32_t WINDOW_FULLSCREEN = 0x1;

struct display_mode {
    std::uint32_t format;
    int w, h, refresh_rate;
    void* driver_data;
};

// sdl12-compat loads SDL 2 for itself, out of the program's sight. A name is
// looked for first among the program's own (sdl12-compat's among them), where
// a preloaded tracer may stand in for it (bench/frametrace.c), and then in
// that SDL 2.
void* sdl2_name(const char* name)
{
    if (void* found = dlsym(RTLD_DEFAULT, name))
        return found;
    static void* const library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

template <typename F>
F* call(const char* name)
{
    return reinterpret_cast<F*>(sdl2_name(name));
}

}  // namespace

sdl2::window* sdl2_screen_window()
{
    // sdl12-compat hands out its window by this name (its SDL_syswm.h).
    auto* get = call<sdl2::window*()>("SDL12COMPAT_GetWindow");
    return get != nullptr ? get() : nullptr;
}

sdl2::surface* sdl2_window_pixels(sdl2::window* window)
{
    auto* get = call<sdl2::surface*(sdl2::window*)>("SDL_GetWindowSurface");
    return get != nullptr ? get(window) : nullptr;
}

bool sdl2_show_window_pixels(sdl2::window* window, const sdl2::rect* rects, int count)
{
    auto* update = call<int(sdl2::window*, const sdl2::rect*, int)>("SDL_UpdateWindowSurfaceRects");
    return update != nullptr && update(window, rects, count) == 0;
}

void sdl2_hint(const char* name, const char* value)
{
    // SDL_HINT_NORMAL: below the environment's, which SDL 2 lets win.
    auto* set = call<int(const char*, const char*, int)>("SDL_SetHintWithPriority");
    if (set != nullptr)
        set(name, value, 1);
}

bool sdl2_over_sdl3()
{
    struct version {
        std::uint8_t major, minor, patch;
    } v{0, 0, 0};
    auto* get = call<void(version*)>("SDL_GetVersion");
    if (get != nullptr)
        get(&v);
    return v.major == 2 && (v.minor > 32 || (v.minor == 32 && v.patch >= 50));
}

bool sdl2_full_screen_mode(sdl2::window* window, int w, int h)
{
    auto* set_mode = call<int(sdl2::window*, const display_mode*)>("SDL_SetWindowDisplayMode");
    auto* set_full = call<int(sdl2::window*, std::uint32_t)>("SDL_SetWindowFullscreen");
    if (set_mode == nullptr || set_full == nullptr)
        return false;
    const display_mode mode{0, w, h, 0, nullptr};
    return set_mode(window, &mode) == 0 && set_full(window, WINDOW_FULLSCREEN) == 0;
}

#endif
