// A JPEG file walked as libjpeg reads it: the size its frame header claims, and the memory and work of its scans, judged segment by segment.
#include "files/jpeg_walk.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/picture_bounds.h"

namespace {

bool is_restart(int m) { return m >= 0xD0 && m <= 0xD7; }

// The frame headers libjpeg decodes: baseline, extended and progressive, in
// Huffman or arithmetic coding, and (from libjpeg-turbo 3) lossless.
bool is_decoded_frame(int m)
{
    return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC3 || m == 0xC9 || m == 0xCA || m == 0xCB;
}
bool is_progressive(int m) { return m == 0xC2 || m == 0xCA; }

// The segments libjpeg reads past by their length: tables, restart
// intervals, DNL, application data and comments.
bool is_passed(int m)
{
    return m == 0xC4 || m == 0xCC || m == 0xDB || m == 0xDC || m == 0xDD || (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
}

// libjpeg keeps at most this many components in a scan, and looks for a
// scan's components among that many of the frame's.
constexpr int MOST_IN_SCAN = 4;

}  // namespace

Sint64 jpeg_walk::wants() const { return state_ == state::over ? CLOSED : pos_; }

void jpeg_walk::stop() { state_ = state::over; }

void jpeg_walk::end_of_file()
{
    // libjpeg makes up an end of image where the file ends.
    stop();
    if (!frame_)
        refuse("its header gives no size");
}

void jpeg_walk::take(const unsigned char* bytes, std::size_t size)
{
    std::size_t i = 0;
    while (i < size && state_ != state::over && fault().empty()) {
        if (pos_ >= JPEG_BYTE_LIMIT) {
            refuse("it runs on for more than " + std::to_string(JPEG_BYTE_LIMIT >> 20) + " MB before its end");
            return;
        }
        const std::size_t room = std::min<std::size_t>(size - i, static_cast<std::size_t>(JPEG_BYTE_LIMIT - pos_));
        const unsigned char* at = bytes + i;
        std::size_t used = 1;
        switch (state_) {
        case state::start:
            // The start of image, which open_data_file saw.
            if (pos_ == 1)
                state_ = state::between;
            break;
        case state::between:
        case state::scan: {
            const void* ff = std::memchr(at, 0xFF, room);
            if (ff == nullptr) {
                used = room;
            } else {
                used = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - at) + 1;
                state_ = state_ == state::scan ? state::scan_after_ff : state::after_ff;
            }
            break;
        }
        case state::after_ff:
            // Fill bytes, and stuffed zeros between segments, are skipped.
            if (*at == 0x00)
                state_ = state::between;
            else if (*at != 0xFF)
                marker(*at);
            break;
        case state::scan_after_ff:
            // Within a scan: a coded 0xFF, a restart, or a marker the decoder
            // may skip while it looks for a restart; any other marker ends it.
            if (*at == 0x00 || is_restart(*at) || *at < 0xC0)
                state_ = state::scan;
            else if (*at != 0xFF)
                marker(*at);
            break;
        case state::length_high:
            length_ = static_cast<unsigned>(*at) << 8;
            state_ = state::length_low;
            break;
        case state::length_low:
            length_ |= *at;
            // A length below 2 covers nothing after itself.
            body_ = length_ >= 2 ? length_ - 2 : 0;
            done_ = 0;
            head_size_ = 0;
            state_ = state::body;
            if (body_ == 0)
                end_segment();
            break;
        case state::body: {
            const bool kept = segment_ != segment::skipped;
            const unsigned left = body_ - done_;
            if (kept && head_size_ < head_.size()) {
                used = std::min<std::size_t>({room, left, head_.size() - head_size_});
                std::memcpy(head_.data() + head_size_, at, used);
                head_size_ += static_cast<unsigned>(used);
            } else if (left > room) {
                // Read past without being looked at: wanted no more.
                pos_ += left;
                done_ = body_;
                end_segment();
                return;
            } else {
                used = left;
            }
            done_ += static_cast<unsigned>(used);
            if (done_ == body_)
                end_segment();
            break;
        }
        case state::over: break;
        }
        i += used;
        pos_ += static_cast<Sint64>(used);
    }
}

// A marker between segments, or the one that ends a scan.
void jpeg_walk::marker(int m)
{
    marker_ = m;
    segment_ = segment::skipped;
    if (m == 0x01 || is_restart(m)) {
        state_ = state::between;  // no length follows
    } else if (m == 0xD9) {
        end_of_file();  // the end of image
    } else if (is_decoded_frame(m) && !frame_) {
        segment_ = segment::frame;
        state_ = state::length_high;
    } else if (m == 0xDA && frame_) {
        segment_ = segment::scan;
        state_ = state::length_high;
    } else if (is_passed(m)) {
        state_ = state::length_high;
    } else {
        // A second start of image or frame header, a scan before the frame,
        // a frame of a kind libjpeg does not decode, an unknown marker:
        // libjpeg stops with an error.
        stop();
    }
}

void jpeg_walk::end_segment()
{
    state_ = state::between;
    if (segment_ == segment::frame)
        read_frame();
    else if (segment_ == segment::scan)
        read_scan();
}

long long jpeg_walk::coefficient_bytes() const
{
    long long bytes = 0;
    for (const component& c : parts_)
        bytes += c.blocks_wide * c.blocks_high * 64 * 2;
    return bytes;
}

// The frame header: the picture's size and its components, each subsampled
// against the largest sampling factors and kept in whole blocks of 8x8,
// rounded up to its own sampling factors.
void jpeg_walk::read_frame()
{
    const unsigned char* h = head_.data();
    const unsigned count = body_ >= 6 ? h[5] : 0;
    if (body_ < 6 || body_ != 6 + 3 * count || count == 0) {
        stop();  // libjpeg stops at a frame header whose length does not fit
        return;
    }
    frame_ = true;
    progressive_ = is_progressive(marker_);
    height_ = static_cast<long long>(h[1]) << 8 | h[2];
    width_ = static_cast<long long>(h[3]) << 8 | h[4];
    if (height_ == 0 || width_ == 0) {
        stop();
        return;
    }
    int h_max = 1, v_max = 1;
    for (unsigned i = 0; i < count; ++i) {
        h_max = std::max(h_max, h[7 + 3 * i] >> 4);
        v_max = std::max(v_max, h[7 + 3 * i] & 15);
    }
    for (unsigned i = 0; i < count; ++i) {
        // libjpeg refuses a factor of 0 at the first scan; until then it
        // counts as 1.
        const int hf = std::max(1, h[7 + 3 * i] >> 4), vf = std::max(1, h[7 + 3 * i] & 15);
        component c;
        c.id = h[6 + 3 * i];
        c.width = (width_ * hf + h_max - 1) / h_max;
        c.height = (height_ * vf + v_max - 1) / v_max;
        c.blocks_wide = round_up((c.width + 7) / 8, hf);
        c.blocks_high = round_up((c.height + 7) / 8, vf);
        parts_.push_back(c);
    }
    // SDL_image decodes four components (CMYK) to 4 bytes a pixel, any other
    // number to RGB; rows padded to 4 bytes, as SDL keeps them.
    bytes_per_pixel_ = count == 4 ? 4 : 3;
    memory_ = round_up(width_ * bytes_per_pixel_, 4) * height_;
    // A progressive picture is decoded from coefficients kept for the whole
    // of it.
    if (progressive_)
        memory_ += coefficient_bytes();
    refuse(size_fault(width_, height_, memory_));
}

// A scan header: its components, and the coefficients it carries.
void jpeg_walk::read_scan()
{
    const unsigned char* h = head_.data();
    const unsigned count = body_ >= 1 ? h[0] : 0;
    if (count < 1 || count > MOST_IN_SCAN || body_ != 2 * count + 4 || (scans_ > 0 && single_scan_)) {
        // A header that does not fit, or a second scan in a picture whose
        // first held all of it: libjpeg stops.
        stop();
        return;
    }
    std::vector<const component*> held;
    for (unsigned i = 0; i < count; ++i) {
        const component* found = nullptr;
        for (std::size_t c = 0; c < parts_.size() && c < MOST_IN_SCAN; ++c)
            if (parts_[c].id == h[1 + 2 * i])
                found = &parts_[c];
        if (found == nullptr || std::find(held.begin(), held.end(), found) != held.end()) {
            stop();  // a component the frame lacks, or one named twice
            return;
        }
        held.push_back(found);
    }
    if (scans_++ == 0) {
        single_scan_ = !progressive_ && count == parts_.size();
        // A sequential picture whose components come in scans of their own
        // is decoded from coefficients kept for the whole of it, too.
        if (!progressive_ && !single_scan_) {
            memory_ += coefficient_bytes();
            refuse(size_fault(width_, height_, memory_));
        }
    }
    int first = 0, last = 63;
    if (progressive_) {
        first = h[1 + 2 * count];
        last = std::min(63, static_cast<int>(h[2 + 2 * count]));
    }
    const long long share = std::max(0, last - first + 1);
    // Each scan adds at most the work of four components of the largest
    // picture the frame may claim: far from overflowing before the sum is
    // refused.
    for (const component* c : held)
        work_ += c->width * c->height * share / 64;
    if (work_ > JPEG_WORK_LIMIT)
        refuse("its first " + std::to_string(scans_) + " scans would take too long to decode (the work of " +
               millions(work_) + " pixels, more than the " + millions(JPEG_WORK_LIMIT) + " the game takes)");
    state_ = state::scan;
}
