// A JPEG file walked as libjpeg reads it: the size its frame header claims, and the memory and work of its scans, judged segment by segment.
#pragma once

#include <cstddef>
#include <vector>

#include "files/picture_walk.h"

// Follows libjpeg's reading of a JPEG file: fill bytes and stray bytes
// between segments are skipped, a segment's length says where the next one
// starts, and a scan's coded pixels run to the next marker that is neither a
// restart nor one the decoder skips within a scan. Where libjpeg stops with
// an error (a second frame header, a scan header whose length does not fit
// its components, an unknown marker...) the walk stops too, and the decoder
// gets no more. The picture is refused as soon as its frame header claims
// more than the bounds, its scans add up to more work, or it runs on past
// JPEG_BYTE_LIMIT.
class jpeg_walk : public picture_walk {
public:
    Sint64 wants() const override;
    void take(const unsigned char* bytes, std::size_t size) override;
    void end_of_file() override;

    // What the walk learnt, for the warnings and the tests.
    long long width() const { return width_; }
    long long height() const { return height_; }
    int scans() const { return scans_; }
    long long work() const { return work_; }

private:
    enum class state { start, between, after_ff, length_high, length_low, body, scan, scan_after_ff, over };
    enum class segment { skipped, frame, scan };
    struct component {
        int id;
        long long width, height;             // in pixels, after subsampling
        long long blocks_wide, blocks_high;  // as the decoder keeps them for the whole picture
    };

    void marker(int m);
    void end_segment();
    void read_frame();
    void read_scan();
    void stop();
    long long coefficient_bytes() const;

    state state_ = state::start;
    Sint64 pos_ = 0;  // the offset of the next byte wanted
    int marker_ = 0;
    segment segment_ = segment::skipped;
    unsigned length_ = 0;  // of the segment, as its length bytes say
    unsigned body_ = 0;    // the bytes of the segment after its length
    unsigned done_ = 0;    // of body_, taken so far
    // A frame header of 255 components, all a scan header can hold.
    std::vector<unsigned char> head_ = std::vector<unsigned char>(6 + 3 * 255);
    unsigned head_size_ = 0;

    bool frame_ = false;
    bool progressive_ = false;
    bool single_scan_ = false;  // the first scan held every component of a sequential frame
    long long width_ = -1, height_ = -1;
    int bytes_per_pixel_ = 3;
    std::vector<component> parts_;
    int scans_ = 0;
    long long work_ = 0;
    long long memory_ = 0;
};
