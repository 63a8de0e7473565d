// One pixel's value read from or written into a surface's bytes, in the order SDL keeps them on this machine.
#pragma once

#include "SDL.h"

namespace harness {

// A 3-byte pixel is the low three bytes of its value laid out as a 4-byte
// one would be: least significant first on a little-endian machine, most
// significant first on a big-endian one (as SDL's own blitters read them).
inline Uint32 pixel_value(const SDL_Surface* surface, int x, int y)
{
    const int bpp = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 4: return *reinterpret_cast<const Uint32*>(p);
    default:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return static_cast<Uint32>(p[0] << 16 | p[1] << 8 | p[2]);
#else
        return static_cast<Uint32>(p[0] | p[1] << 8 | p[2] << 16);
#endif
    }
}

inline void set_pixel_value(SDL_Surface* surface, int x, int y, Uint32 value)
{
    const int bpp = surface->format->BytesPerPixel;
    Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
    switch (bpp) {
    case 1: *p = static_cast<Uint8>(value); break;
    case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value); break;
    case 4: *reinterpret_cast<Uint32*>(p) = value; break;
    default:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        p[0] = (value >> 16) & 0xFF;
        p[1] = (value >> 8) & 0xFF;
        p[2] = value & 0xFF;
#else
        p[0] = value & 0xFF;
        p[1] = (value >> 8) & 0xFF;
        p[2] = (value >> 16) & 0xFF;
#endif
        break;
    }
}

}  // namespace harness
