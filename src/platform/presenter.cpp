// How the picture reaches the screen: the way chosen for this display, set up around SDL_SetVideoMode, and the one call that shows each frame.
#include "platform/presenter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"

#include "platform/picture_changes.h"
#include "platform/sdl2_window.h"
#include "platform/upscale.h"
#include "shared/globals.h"

extern char** environ;

namespace {

presenter chosen = presenter::sdl_defaults;
mode_size screen_size{0, 0};  // the desktop's, before the game's mode

// What the game's own scaling draws into: SDL 2's window, its pixels as last
// seen, the plan for their size, and the picture they show.
struct scaled_window {
    sdl2::window* window = nullptr;
    const sdl2::surface* pixels = nullptr;
    int w = 0, h = 0;
    upscale_plan plan;
    picture_changes shown{WIDTH, HEIGHT};
    std::vector<sdl2::rect> drawn;
};
scaled_window scaled;

// The window's pixels take the screen's as they are only in the same layout.
bool same_layout(const sdl2::surface& pixels)
{
    const SDL_PixelFormat& ours = *screen->format;
    return pixels.pixels != nullptr && pixels.format != nullptr && pixels.format->bytes_per_pixel == 4 &&
           ours.BytesPerPixel == 4 && pixels.format->r_mask == ours.Rmask && pixels.format->g_mask == ours.Gmask &&
           pixels.format->b_mask == ours.Bmask;
}

// One frame of the game's own scaling: the parts of the picture that changed
// since the last frame are scaled into SDL 2's window and only they are
// handed to the display. False where the window cannot take it, and SDL_Flip
// is to present instead.
bool show_scaled()
{
    sdl2::surface* pixels = sdl2_window_pixels(scaled.window);
    if (pixels == nullptr || !same_layout(*pixels))
        return false;
    scaled.drawn.clear();
    if (pixels != scaled.pixels || pixels->w != scaled.w || pixels->h != scaled.h) {
        // A new window picture (the first, or after a change of size): all
        // black once, and the bars stay so.
        scaled.pixels = pixels;
        scaled.w = pixels->w;
        scaled.h = pixels->h;
        scaled.plan = plan_upscale(place_picture(pixels->w, pixels->h, WIDTH, HEIGHT), WIDTH, HEIGHT);
        for (int y = 0; y < pixels->h; ++y)
            std::memset(static_cast<char*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch, 0,
                        static_cast<std::size_t>(pixels->w) * 4);
        scaled.shown.forget();
        scaled.drawn.push_back(sdl2::rect{0, 0, pixels->w, pixels->h});
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)
        return false;
    const auto* picture = static_cast<const std::uint32_t*>(screen->pixels);
    for (const pixel_rect& part : scaled.shown.since_last(picture, screen->pitch)) {
        const pixel_rect on_screen = upscale_nearest(
            scaled.plan, picture, screen->pitch, static_cast<std::uint32_t*>(pixels->pixels), pixels->pitch, part);
        if (scaled.drawn.empty() || scaled.drawn.front().w != pixels->w)
            scaled.drawn.push_back(sdl2::rect{on_screen.x, on_screen.y, on_screen.w, on_screen.h});
    }
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    // Called when nothing changed as well: it waits for the display as a
    // frame that changed would.
    return sdl2_show_window_pixels(scaled.window, scaled.drawn.data(), static_cast<int>(scaled.drawn.size()));
}

bool set_by_the_user(const char* name) { return std::getenv(name) != nullptr; }

// Only where the user left the setting alone (choose_presenter sees to that).
void ask_sdl(const char* name, const char* value)
{
    setenv(name, value, 1);
    sdl2_hint(name, value);
}

// Any SDL12COMPAT_ setting but the nearest scaling that the game asks for
// itself.
bool sdl12compat_set_by_the_user()
{
    static const char prefix[] = "SDL12COMPAT_";
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix, sizeof prefix - 1) == 0 &&
            std::strcmp(*entry, "SDL12COMPAT_SCALE_METHOD=nearest") != 0)
            return true;
    return false;
}

}  // namespace

presenter choose_how_to_present()
{
    // Where SDL_Init failed for want of sound, video is not up yet: it is
    // brought up alone, as SDL_SetVideoMode would do. sdl12-compat counts it
    // as started by the SDL_Init that failed, and starts it only once stopped.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    presenter_facts facts;
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) != nullptr)
        facts.video_driver = name;
    facts.user_renderer = set_by_the_user("SDL_RENDER_DRIVER") || set_by_the_user("SDL_FRAMEBUFFER_ACCELERATION");
    facts.user_sdl12compat = sdl12compat_set_by_the_user();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info != nullptr)
        screen_size = mode_size{info->current_w, info->current_h};
    facts.screen_is_picture = info == nullptr || (info->current_w == WIDTH && info->current_h == HEIGHT);
    // Opening a device costs little, and only X11 and Wayland ask.
    facts.gpu = (facts.video_driver == "x11" || facts.video_driver == "wayland") && render_node_in("/dev/dri");
    chosen = choose_presenter(facts);
    if (chosen == presenter::software_renderer || chosen == presenter::game_scales) {
        // Either alone still loads OpenGL.
        ask_sdl("SDL_RENDER_DRIVER", "software");
        ask_sdl("SDL_FRAMEBUFFER_ACCELERATION", "0");
    }
    // SDL 3 keeps a mode's proportions only when asked; SDL 2 has no such hint.
    if (chosen == presenter::compositor_scales && !set_by_the_user("SDL_VIDEO_WAYLAND_MODE_SCALING"))
        ask_sdl("SDL_VIDEO_WAYLAND_MODE_SCALING", "aspect");
    return chosen;
}

void start_presenting()
{
    if (chosen == presenter::game_scales) {
        scaled.window = sdl2_screen_window();
        const sdl2::surface* pixels = scaled.window != nullptr ? sdl2_window_pixels(scaled.window) : nullptr;
        if (pixels == nullptr || !same_layout(*pixels))
            chosen = presenter::software_renderer;
    } else if (chosen == presenter::compositor_scales) {
        sdl2::window* window = sdl2_screen_window();
        const mode_size mode =
            mode_for_the_compositor(screen_size.w, screen_size.h, WIDTH, HEIGHT, sdl2_over_sdl3());
        if (window == nullptr || !sdl2_full_screen_mode(window, mode.w, mode.h))
            chosen = presenter::sdl_defaults;
    }
}

void show_picture()
{
    if (chosen == presenter::game_scales && show_scaled())
        return;
    SDL_Flip(screen);
}

void picture_lost() { scaled.shown.forget(); }
