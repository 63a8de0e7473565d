// Reading a picture file: decoded only as the format its name says, only when decoding it costs what the game can give, and kept only as far as it can show.
#pragma once

#include "SDL.h"

// The widest and tallest picture SDL can hold (sdl12-compat makes no surface
// 16384 pixels wide or 65536 tall).
constexpr int PICTURE_WIDTH_LIMIT = 16383;
constexpr int PICTURE_HEIGHT_LIMIT = 65535;
// The most memory decoding one picture may take, in MB: the decoded pixels
// and, for a JPEG picture in several scans, the coefficients the decoder
// keeps for all of it. A 24-megapixel progressive photo without colour
// subsampling takes 216 MB, the most of any ordinary photo of that size.
constexpr int PICTURE_MEMORY_LIMIT_MB = 240;
// The most work decoding a JPEG picture may take, counted in pixels: a scan
// costs the pixels of each colour component it holds, in the share of the
// 64 coefficients of each 8x8 block it carries (the decoder goes over every
// block of those components in each scan, even one that repeats another; a
// scan of no pixels costs next to nothing, a million in 0.1 s). A baseline colour picture
// costs three times its pixels, a 24-megapixel progressive photo in
// libjpeg's 10 scans up to 168 million; at about 4 to 11 ns a pixel, the
// limit is 1 to 3.5 s of decoding on one core.
constexpr long long JPEG_WORK_LIMIT = 300000000;
// The most bytes of a JPEG picture the decoder may read before its end: an
// ordinary 24-megapixel photo has 2 to 15 MB.
constexpr long long JPEG_BYTE_LIMIT = 64LL << 20;
// The largest BMP file: its pixels, stored one to four bytes a pixel, and 1 MB
// besides. The BMP decoder reads a run-length coded file a byte at a time, to
// its end: 256 MB of codes that draw nothing take 2.4 s.
constexpr long long BMP_BYTE_LIMIT = (static_cast<long long>(PICTURE_MEMORY_LIMIT_MB) + 1) << 20;

// The picture in filename as decoded, or null (after one warning naming the
// file and why) when it cannot be read. A name ending in ".bmp" is read as a
// BMP picture, one ending in ".jpg" or ".jpeg" as a JPEG picture. Only its
// top left keep_width x keep_height pixels are kept: nothing beyond them can
// be drawn. Its pixels are as decoded, without any alpha blending.
SDL_Surface* read_picture(const char* filename, int keep_width, int keep_height);
