// A BMP file walked as SDL_image reads it: the size its header claims, and for a run-length coded picture what its codes draw.
#pragma once

#include <cstddef>

#include "files/picture_walk.h"

// Reads the header as SDL_image's BMP loader does: a 12-byte header holds
// 16-bit sides, every other one 32-bit sides, the height negative for rows
// stored top down; pictures of up to 8 bits a pixel are decoded to one byte a
// pixel. The loader draws every run of a run-length coded picture (RLE8 or
// RLE4), clipped to the picture, until the end code: the walk counts what
// the codes draw and refuses the picture as soon as that passes its pixels
// and BMP_RUN_SLACK_PER_ROW for each row. A file larger than BMP_BYTE_LIMIT
// is refused by its size.
class bmp_walk : public picture_walk {
public:
    explicit bmp_walk(Sint64 file_size) : file_size_(file_size) {}
    Sint64 wants() const override;
    void take(const unsigned char* bytes, std::size_t size) override;
    void end_of_file() override;

    // What the codes drew up to where the walk is.
    long long drawn() const { return drawn_; }

private:
    enum class state { header, code, run, escape, delta_x, delta_y, absolute, free, closed };

    void read_header();
    void draw(long long pixels);

    Sint64 file_size_;
    state state_ = state::header;
    Sint64 pos_ = 0;
    unsigned char head_[34] = {};
    unsigned head_size_ = 0;
    bool rle8_ = false;
    int count_ = 0;        // of the run or of the pixels stored as they are
    Sint64 absolute_ = 0;  // bytes left of those pixels and their pad byte
    long long drawn_ = 0;
    long long most_drawn_ = 0;
    long long width_ = 0, height_ = 0;
};
