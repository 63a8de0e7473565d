// The bounds on what decoding one picture may cost the game, and the lines that say which one a picture passes.
#pragma once

#include <string>

// The widest and tallest picture SDL can hold (sdl12-compat makes no surface
// 16384 pixels wide or 65536 tall).
constexpr int PICTURE_WIDTH_LIMIT = 16383;
constexpr int PICTURE_HEIGHT_LIMIT = 65535;
// The most memory decoding one picture may take, in MB: the decoded pixels
// and, for a JPEG picture in several scans, the coefficients the decoder
// keeps for all of it. Enough for the largest ordinary photo of 24
// megapixels, a progressive one without colour subsampling.
constexpr int PICTURE_MEMORY_LIMIT_MB = 240;
// The most work decoding a JPEG picture may take, counted in pixels: a scan
// costs the pixels of each colour component it holds, in the share of the
// 64 coefficients of each 8x8 block it carries (the decoder goes over every
// block of those components in each scan, even one that repeats another). It
// takes in a baseline picture as large as the memory allows and an ordinary
// 24-megapixel progressive photo, and stops a hostile one that repeats its
// scans.
constexpr long long JPEG_WORK_LIMIT = 300000000;
// The most bytes of a JPEG picture the decoder may read before its end: many
// times what an ordinary 24-megapixel photo has.
constexpr long long JPEG_BYTE_LIMIT = 64LL << 20;
// The largest BMP file: its pixels, stored one to four bytes a pixel, and 1 MB
// besides. The BMP decoder reads a run-length coded file a byte at a time, up
// to its end code.
constexpr long long BMP_BYTE_LIMIT = (static_cast<long long>(PICTURE_MEMORY_LIMIT_MB) + 1) << 20;
// The pixels the codes of a run-length coded BMP picture may draw besides the
// picture's own, for each of its rows: a row's last run may go past its end.
// The decoder draws every run it reads, clipped to the picture, until the end
// code, so what the codes draw is its work, whatever the file's size.
constexpr long long BMP_RUN_SLACK_PER_ROW = 255;

// "" when a picture of width x height pixels, which takes memory_bytes to
// decode, is within the bounds, otherwise why it is refused.
std::string size_fault(long long width, long long height, long long memory_bytes);
// n rounded up to a multiple of multiple, as decoders lay out rows and blocks.
inline long long round_up(long long n, long long multiple) { return (n + multiple - 1) / multiple * multiple; }
// n in millions, rounded up: a refused figure is more than its bound.
std::string millions(long long n);
