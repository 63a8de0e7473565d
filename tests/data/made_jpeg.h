// JPEG pictures made at test time, all of one grey: any size, colour components, sampling and scans, in a few hundred KB.
#pragma once

#include <vector>

#include "spoiled_file.h"

// One scan: the components it holds (0-based), the coefficients it carries
// (first to last; 0 to 63 in a sequential picture) and its successive
// approximation bits (high, low), as in libjpeg's scan scripts.
struct jpeg_scan {
    std::vector<int> components;
    int first, last, high, low;
};

struct jpeg_layout {
    int width, height;
    std::vector<int> sampling;  // each component's factors, as 0xHV (0x22 for 2x2)
    bool progressive;
    std::vector<jpeg_scan> scans;
};

// The scans libjpeg writes: its default progression (jpeg_simple_progression,
// 10 scans for three components), or one scan of all components.
std::vector<jpeg_scan> default_progression(int components);
std::vector<jpeg_scan> one_sequential_scan(int components);

// The picture of that layout whose every coefficient is 0: it decodes to mid
// grey (or its CMYK equivalent), and costs the decoder the memory of any
// picture of that layout. A scan that repeats one before it is a wasted pass
// the decoder still makes.
bytes make_jpeg(const jpeg_layout& layout);
