// Where the 640x480 picture goes on a larger screen and how its pixels are drawn there: nearest scaling that fills the height (or the width), centred, with black bars.
#pragma once

#include <cstdint>
#include <vector>

// A rectangle of pixels, on the screen or in the picture.
struct pixel_rect {
    int x, y, w, h;
};

// The picture's rectangle on a screen: as large as fits in proportion,
// centred, the rest left black. It is worked out as SDL's renderer places a
// logical size, so that every way of presenting puts the picture on the same
// pixels.
pixel_rect place_picture(int screen_w, int screen_h, int picture_w, int picture_h);

// The picture's column (or row) that the screen pixel `at` of a span of
// `span` pixels shows: the one under its centre, a tie going to the later.
int source_of(int at, int span, int picture_size);

// How a picture of one size is drawn into its place: where on the screen
// each picture column and row begins (one more entry closes the last).
struct upscale_plan {
    pixel_rect place;
    std::vector<int> column_starts;
    std::vector<int> row_starts;
};
upscale_plan plan_upscale(pixel_rect place, int picture_w, int picture_h);

// Draws a part of a picture of 32-bit pixels (pitches in bytes) into the
// screen pixels that show it, each taking the picture pixel under its
// centre; each distinct row is drawn once and copied to the rows that repeat
// it. Returns the screen rectangle drawn, which may be empty when shrinking.
pixel_rect upscale_nearest(const upscale_plan& plan, const std::uint32_t* picture, int picture_pitch,
                           std::uint32_t* target, int target_pitch, pixel_rect part);
