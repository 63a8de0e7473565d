// Pictures the bad-data tests write: BMP and JPEG files past the bounds or on them, and small files of other formats.
#pragma once

#include <filesystem>

#include "spoiled_file.h"

// Small files of other formats that SDL_image's loaders for those formats
// crash or hang on. A GIF whose image is 0 pixels wide: a segfault.
bytes gif_zero_width();
// An XPM whose pixel row uses a character its colour table lacks: a segfault.
bytes xpm_undefined_pixel();
// A PNG whose gAMA chunk claims 64 KB and the file ends: libpng warns for
// ever.
bytes png_huge_gama();
// The good wall.jpg with its frame header claiming another size. Its pixels
// then run out early, and the decoder fills the rest in. At 16000x16000 it
// takes 1.7 GB.
bytes jpeg_claiming(int width, int height);
// A grey square progressive JPEG whose first scan of the pixels' mean values
// is followed by scans that refine them by a bit, again and again, each cut
// short after a byte. The decoder still goes over every block in each scan,
// so a small file can cost minutes of decoding.
bytes jpeg_of_scans(int scans, unsigned side);
// A 6000x4000 24-bit BMP picture stored top down, black but for the good
// ball in its top left corner; the black rows are a hole in the file.
void bmp_photo_with_the_ball(const std::filesystem::path& file);
// A grey picture of 3000x1600 pixels whose scans' work adds up to just the
// limit, or one scan more: 63 passes over all but the pixels' mean values
// (63/64 of the pixels each, 4725000 in all), and passes over the mean
// values (1/64, 75000) for the rest, 31 at the limit of 300 million.
bytes jpeg_at_the_work_limit(bool one_more);
// A grey 2048x2048 picture in 100 scans, each over all its coefficients.
bytes jpeg_100_full_scans();
// A 1x1 JPEG picture whose one scan runs on for 2.1 GB, a hole in the file.
void jpeg_scan_past_2_gb(const std::filesystem::path& file);
// A 16x16 picture of 8 bits a pixel, run-length coded (RLE8 or RLE4) as
// codes, after a grey palette.
bytes bmp_rle(bool rle8, const bytes& codes);
// The codes of 16 rows, each a run of 16 pixels of grey (an index, or two
// of 4 bits), then run_more pixels in runs past the row's end; and the end
// code.
bytes rle_rows(int run_more, unsigned char grey = 0x80);
// A JPEG picture of the given size whose frame header is followed by count
// scan headers that claim no room for their components, so that the count
// of each is the 0xFF of the next.
bytes jpeg_of_scan_headers(int side, int count);
// A picture in scans that go over all of it again and again, with a stuffed
// zero and a bogus length between its frame header and the rest: skipped
// bytes to a walk that took them for a segment, read on by libjpeg.
bytes jpeg_scans_after_a_stuffed_zero();
