// Reading a picture file: decoded only as the format its name says, only when decoding it costs what the game can give, and kept only as far as it can show.
#include "files/picture_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SDL_image.h"

#include "files/bmp_walk.h"
#include "files/data_file.h"
#include "files/jpeg_walk.h"
#include "platform/report.h"

namespace {

bool ends_with(const std::string& text, const char* end)
{
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The top left keep_width x keep_height pixels of picture (which it frees),
// or picture itself when it is no larger; without alpha blending, as the game
// draws it opaque with its colour key. Null, after a warning, when SDL cannot
// make the copy.
SDL_Surface* keep_top_left(const char* filename, SDL_Surface* picture, int keep_width, int keep_height)
{
    SDL_Surface* kept = picture;
    if (picture->w > keep_width || picture->h > keep_height) {
        const SDL_PixelFormat* f = picture->format;
        kept = SDL_CreateRGBSurface(SDL_SWSURFACE, std::min(picture->w, keep_width),
                                    std::min(picture->h, keep_height), f->BitsPerPixel, f->Rmask, f->Gmask,
                                    f->Bmask, f->Amask);
        if (kept == nullptr) {
            warn_cannot_load(filename, SDL_GetError());
        } else {
            if (f->palette != nullptr)
                SDL_SetColors(kept, f->palette->colors, 0, f->palette->ncolors);
            SDL_LockSurface(picture);
            SDL_LockSurface(kept);
            const std::size_t row = static_cast<std::size_t>(kept->w) * f->BytesPerPixel;
            for (int y = 0; y < kept->h; ++y)
                std::memcpy(static_cast<Uint8*>(kept->pixels) + y * kept->pitch,
                            static_cast<const Uint8*>(picture->pixels) + y * picture->pitch, row);
            SDL_UnlockSurface(kept);
            SDL_UnlockSurface(picture);
        }
        SDL_FreeSurface(picture);
    }
    // SDL_image marks a picture with an alpha channel (the K of a CMYK JPEG
    // picture) for blending, which the display copy would keep, blending with
    // whatever lies under it.
    if (kept != nullptr)
        SDL_SetAlpha(kept, 0, SDL_ALPHA_OPAQUE);
    return kept;
}

}  // namespace

SDL_Surface* read_picture(const char* filename, int keep_width, int keep_height)
{
    const bool bmp = ends_with(filename, ".bmp");
    if (!bmp && !ends_with(filename, ".jpg") && !ends_with(filename, ".jpeg")) {
        warn_cannot_load(filename, "its name says no picture format the game reads");
        return nullptr;
    }
    SDL_RWops* file = open_data_file(filename, bmp ? data_kind::bmp_picture : data_kind::jpeg_picture);
    if (file == nullptr)
        return nullptr;
    SDL_Surface* picture = nullptr;
    // One walk before the decoder gets the file, and one over what it reads:
    // a file rewritten meanwhile is judged by the bytes the decoder gets.
    bmp_walk bmp_first(size_of(file)), bmp_again(size_of(file));
    jpeg_walk jpeg_first, jpeg_again;
    picture_walk& first = bmp ? static_cast<picture_walk&>(bmp_first) : jpeg_first;
    picture_walk& again = bmp ? static_cast<picture_walk&>(bmp_again) : jpeg_again;
    walk_file(file, first);
    if (!first.fault().empty()) {
        warn_cannot_load(filename, first.fault().c_str());
    } else {
        walked_reads watch(again);
        watch_reads(file, &watch);
        picture = bmp ? IMG_LoadBMP_RW(file) : IMG_LoadJPG_RW(file);
        watch_reads(file, nullptr);
        if (!again.fault().empty()) {
            const std::string why = "it changed while the game read it, and " + again.fault();
            warn_cannot_load(filename, why.c_str());
            SDL_FreeSurface(picture);
            picture = nullptr;
        } else if (picture == nullptr) {
            warn_cannot_load(filename, IMG_GetError());
        } else {
            picture = keep_top_left(filename, picture, keep_width, keep_height);
        }
    }
    SDL_RWclose(file);
    return picture;
}
