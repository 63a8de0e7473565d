// Reading a picture file: decoded only as the format its name says, only when decoding it costs what the game can give, and kept only as far as it can show.
#pragma once

#include "SDL.h"

#include "files/picture_bounds.h"

// The picture in filename as decoded, or null (after one warning naming the
// file and why) when it cannot be read. A name ending in ".bmp" is read as a
// BMP picture, one ending in ".jpg" or ".jpeg" as a JPEG picture. Only its
// top left keep_width x keep_height pixels are kept: nothing beyond them can
// be drawn. Its pixels are as decoded, without any alpha blending.
SDL_Surface* read_picture(const char* filename, int keep_width, int keep_height);
