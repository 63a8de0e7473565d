// The still part of a play frame: the background, the level's walls and its finish area, drawn piece by piece or copied whole from one picture composed once a level.
#include "screens/still_picture.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "shared/colours.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace {

void draw_walls_and_finish(SDL_Surface* dest, int level)
{
    if (level < 0 || level >= LEVEL_COUNT)
        return;
    // Each wall shows the texture at its own rectangle, as if the texture
    // lay under the whole screen.
    std::vector<SDL_Rect>& walls = levels[level];
    for (unsigned wall_c = 0; wall_c < walls.size(); ++wall_c)
        apply_surface(walls[wall_c].x, walls[wall_c].y, wall_text, dest, &walls[wall_c]);
    SDL_Rect area = finish[level];  // SDL_FillRect clips the rectangle it is given
    SDL_FillRect(dest, &area, SDL_MapRGB(dest->format, FINISH_COLOUR.r, FINISH_COLOUR.g, FINISH_COLOUR.b));
}

// A surface of the screen's size and pixel format with every pixel set to
// the value bits; null when none can be made.
SDL_Surface* blank_like_screen(Uint32 bits)
{
    const SDL_PixelFormat& format = *screen->format;
    SDL_Surface* blank = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, format.BitsPerPixel,
                                              format.Rmask, format.Gmask, format.Bmask, format.Amask);
    if (blank == nullptr)
        return nullptr;
    // Copied onto the screen byte for byte, never blended.
    SDL_SetAlpha(blank, 0, SDL_ALPHA_OPAQUE);
    SDL_FillRect(blank, nullptr, bits);
    return blank;
}

bool same_bytes(const SDL_Surface* a, const SDL_Surface* b)
{
    const std::size_t row = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, row) != 0)
            return false;
    return true;
}

bool fits_screen(const SDL_Surface* picture)
{
    if (screen == nullptr)
        return false;
    const SDL_PixelFormat& a = *picture->format;
    const SDL_PixelFormat& b = *screen->format;
    return picture->w == screen->w && picture->h == screen->h && a.BitsPerPixel == b.BitsPerPixel &&
           a.Rmask == b.Rmask && a.Gmask == b.Gmask && a.Bmask == b.Bmask && a.Amask == b.Amask;
}

// Drawn piece by piece, every frame starts from the background, and wherever
// that draws nothing the last frame's picture stays: all over when it is
// missing, beside it when it is smaller than the screen, and at each pixel of
// its colour key. A composed picture would show its own blank there instead,
// so it is made only from a background that sets every bit of every pixel of
// the screen, whatever lay beneath: drawn onto two blanks unlike in every bit,
// it must leave them alike.
SDL_Surface* compose(int level)
{
    if (screen == nullptr || bg == nullptr || screen->format->palette != nullptr)
        return nullptr;
    SDL_Surface* picture = blank_like_screen(0);
    SDL_Surface* probe = blank_like_screen(~Uint32(0));
    bool covers = false;
    if (picture != nullptr && probe != nullptr) {
        apply_surface(0, 0, bg, picture, nullptr);
        apply_surface(0, 0, bg, probe, nullptr);
        covers = same_bytes(picture, probe);
    }
    SDL_FreeSurface(probe);
    if (!covers) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    draw_walls_and_finish(picture, level);
    return picture;
}

void draw_piece_by_piece(SDL_Surface* dest, int level)
{
    apply_surface(0, 0, bg, dest, nullptr);
    draw_walls_and_finish(dest, level);
}

// Copies the level's composed picture onto the screen, composing it first
// when the level, an image or the screen's format has changed. False, having
// drawn nothing, where no picture can stand in.
bool copy_still_picture(int level)
{
    const bool current = still.tried && still.level == level && still.bg == bg && still.wall_text == wall_text &&
                         (still.picture == nullptr || fits_screen(still.picture));
    if (!current) {
        free_still_picture();
        still.picture = compose(level);
        still.tried = true;
        still.level = level;
        still.bg = bg;
        still.wall_text = wall_text;
    }
    if (still.picture == nullptr)
        return false;
    SDL_Rect origin = {0, 0, 0, 0};
    if (SDL_BlitSurface(still.picture, nullptr, screen, &origin) == 0)
        return true;
    // Nothing is drawn when a blit fails; the next frame composes anew.
    free_still_picture();
    return false;
}

}  // namespace

void draw_still_part(int level)
{
    if (still.switched_off || !copy_still_picture(level))
        draw_piece_by_piece(screen, level);
}

void compose_still_pictures(bool on) { still.switched_off = !on; }

void free_still_picture()
{
    SDL_FreeSurface(still.picture);
    const bool switched_off = still.switched_off;
    still = composed_still();
    still.switched_off = switched_off;
}
