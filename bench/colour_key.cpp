// The colour key's blit with and without run-length acceleration, on copies of the game's images: whole screens compared pixel by pixel, and their times in alternating turns.
#include "colour_key.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"

#include "frames.h"
#include "screens/screens.h"
#include "screens/still_picture.h"
#include "shared/globals.h"
#include "turns.h"

using namespace frames;

namespace {

// The game's images copied with the same key, drawn without or with
// run-length acceleration.
struct image_set {
    SDL_Surface* ball;
    SDL_Surface* wall_text;
    SDL_Surface* bg;
};

// Returns a new surface in the display's format, which the caller must free. The key is taken over
// as a raw pixel value, so it names the same colour only if the image already has that format.
SDL_Surface* keyed_copy(SDL_Surface* image, Uint32 flags)
{
    SDL_Surface* copy = SDL_DisplayFormat(image);
    SDL_SetColorKey(copy, flags, image->format->colorkey);
    return copy;
}

image_set copies_of_the_images(Uint32 flags)
{
    return {keyed_copy(ball, flags), keyed_copy(wall_text, flags), keyed_copy(bg, flags)};
}

// Only for sets made by copies_of_the_images; a set that borrows surfaces must not come here.
void free_images(const image_set& set)
{
    SDL_FreeSurface(set.ball);
    SDL_FreeSurface(set.wall_text);
    SDL_FreeSurface(set.bg);
}

// Runs work with the set in place of the game's images, every still part
// drawn piece by piece from them.
template <typename F>
void drawn_with(const image_set& set, F work)
{
    // The drawing code reads these globals, so the swap reaches it without a parameter. They are
    // put back only after work returns, so work must neither free them nor leave by an exception.
    const image_set game = {ball, wall_text, bg};
    ball = set.ball;
    wall_text = set.wall_text;
    bg = set.bg;
    // With composing on, a picture already built from other images could be copied and the set's
    // own never drawn.
    compose_still_pictures(false);
    work();
    compose_still_pictures(true);
    ball = game.ball;
    wall_text = game.wall_text;
    bg = game.bg;
}

std::vector<Uint32> screen_pixels()
{
    std::vector<Uint32> pixels(WIDTH * HEIGHT);
    SDL_LockSurface(screen);
    // Row by row, because pitch may be wider than WIDTH * 4 bytes, while the vector is packed
    // without padding. The screen must hold 32-bit pixels.
    for (int y = 0; y < HEIGHT; ++y)
        std::memcpy(&pixels[y * WIDTH], static_cast<const Uint8*>(screen->pixels) + y * screen->pitch,
                    WIDTH * sizeof(Uint32));
    SDL_UnlockSurface(screen);
    return pixels;
}

// Every screen the game draws: the title, the ten levels and the end.
std::vector<std::vector<Uint32>> every_screen(const image_set& set)
{
    std::vector<std::vector<Uint32>> frames;
    drawn_with(set, [&] {
        draw_title_screen(look);
        frames.push_back(screen_pixels());
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            // Resets the balls and both scores, so two passes with different sets draw the same
            // state and can differ only through their images.
            put_on_level(level);
            draw_play_screen(play, look);
            frames.push_back(screen_pixels());
        }
        draw_end_screen(look);
        frames.push_back(screen_pixels());
    });
    return frames;
}

void print_same_pixels(const char* what, const image_set& a, const image_set& b)
{
    // Both lists are filled in the same screen order, so index i is the same screen in each.
    const auto fa = every_screen(a), fb = every_screen(b);
    int same = 0;
    long differing = 0;
    for (size_t i = 0; i < fa.size(); ++i) {
        // Differing pixels in this frame alone: with d = 3 the frame adds nothing to same and 3 to
        // differing, with d = 0 it adds 1 to same.
        long d = 0;
        for (size_t p = 0; p < fa[i].size(); ++p)
            d += fa[i][p] != fb[i][p];
        same += d == 0;
        differing += d;
    }
    std::printf("%s: %d of %zu whole frames identical (%ld pixels differ)\n", what, same, fa.size(), differing);
}

}  // namespace

void print_colour_key(int turns)
{
    std::printf(
        "\n== The colour key with and without run-length acceleration, the same key on copies of the "
        "game's images\n");
    const image_set keyed = copies_of_the_images(SDL_SRCCOLORKEY);
    const image_set rle = copies_of_the_images(SDL_SRCCOLORKEY | SDL_RLEACCEL);
    // Borrows all three surfaces, so it is never freed itself. Only the background differs from
    // keyed, which pins any difference on its key.
    const image_set unkeyed_bg = {keyed.ball, keyed.wall_text, plain_bg};
    print_same_pixels("run-length accelerated against plain keyed", keyed, rle);
    print_same_pixels("background copied plainly against keyed", keyed, unkeyed_bg);

    std::printf("%d turns of %d blits (or %d frames without their flip) each\n", turns, BLIT_RUNS, DRAW_RUNS);
    ratio_header("a us", "b us", "b / a");
    // The inner lambda captures the pointer by value, since the parameter s is gone once the outer
    // one returns.
    auto blit = [](SDL_Surface* s) { return [s] { blit_at(s, nullptr, 0, 0); }; };
    ratio_row("background: keyed / plain", in_turns(turns, blit(plain_bg), BLIT_RUNS, blit(keyed.bg), BLIT_RUNS));
    ratio_row("background: accelerated / plain",
              in_turns(turns, blit(plain_bg), BLIT_RUNS, blit(rle.bg), BLIT_RUNS));
    ratio_row("background: accelerated / keyed",
              in_turns(turns, blit(keyed.bg), BLIT_RUNS, blit(rle.bg), BLIT_RUNS));
    for (int level : LEVELS_MEASURED) {
        put_on_level(level);
        // Both sides swap the images inside the timed work, so that small cost falls on each
        // alike.
        ratio_row("frame w/o flip " + std::to_string(level) + ": accel. / keyed",
                  in_turns(
                      turns, [&] { drawn_with(keyed, play_frame_unflipped_piece_by_piece); }, DRAW_RUNS,
                      [&] { drawn_with(rle, play_frame_unflipped_piece_by_piece); }, DRAW_RUNS));
    }
    // These come last because unkeyed_bg and the blit closures above still point into the two
    // sets.
    free_images(keyed);
    free_images(rle);
}
