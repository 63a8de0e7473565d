// A BMP file walked as SDL_image reads it: the size its header claims, and for a run-length coded picture what its codes draw.
#include "files/bmp_walk.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "files/picture_bounds.h"

namespace {

constexpr Uint32 BI_RLE8 = 1, BI_RLE4 = 2;

}  // namespace

Sint64 bmp_walk::wants() const
{
    switch (state_) {
    case state::free: return FREE;
    case state::closed: return CLOSED;
    default: return pos_;
    }
}

void bmp_walk::end_of_file()
{
    if (state_ == state::header)
        read_header();  // as much of it as there is
    // Codes cut short: the loader stops with an error.
    if (state_ != state::free)
        state_ = state::closed;
}

void bmp_walk::read_header()
{
    const unsigned char* h = head_;
    const unsigned got = head_size_;
    int bits = 32;  // when the header does not say, the most
    Uint32 compression = 0;
    if (got >= 22 && le32(h + 14) == 12) {
        width_ = le16(h + 18);
        height_ = le16(h + 20);
        if (got >= 26)
            bits = static_cast<int>(le16(h + 24));
    } else if (got >= 26) {
        width_ = static_cast<Sint32>(le32(h + 18));
        const long long height = static_cast<Sint32>(le32(h + 22));
        height_ = height < 0 ? -height : height;
        if (got >= 30)
            bits = static_cast<int>(le16(h + 28));
        if (got >= 34)
            compression = le32(h + 30);
    } else {
        state_ = state::closed;
        refuse("its header gives no size");
        return;
    }
    const int bytes_per_pixel = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 24 ? 3 : 4;
    // Its memory only once its sides are known to be within the bounds, far
    // from overflowing.
    refuse(size_fault(width_, height_, 0));
    if (fault().empty())
        refuse(size_fault(width_, height_, round_up(width_ * bytes_per_pixel, 4) * height_));
    if (file_size_ > BMP_BYTE_LIMIT)
        refuse("it is larger than the " + std::to_string(BMP_BYTE_LIMIT >> 20) +
               " MB a BMP picture the game takes can be");
    if (!fault().empty())
        return;
    const Uint32 pixels_at = le32(h + 10);
    // The loader seeks to the codes with an int offset.
    if ((compression != BI_RLE8 && compression != BI_RLE4) || pixels_at > INT_MAX) {
        state_ = state::free;  // the pixels it reads are as many as the header says
        return;
    }
    rle8_ = compression == BI_RLE8;
    most_drawn_ = width_ * height_ + BMP_RUN_SLACK_PER_ROW * height_;
    pos_ = pixels_at;
    state_ = state::code;
}

void bmp_walk::draw(long long pixels)
{
    drawn_ += pixels;
    if (drawn_ > most_drawn_)
        refuse("its run-length codes draw more than the " + std::to_string(most_drawn_) + " pixels a " +
               std::to_string(width_) + "x" + std::to_string(height_) + " picture takes");
}

void bmp_walk::take(const unsigned char* bytes, std::size_t size)
{
    std::size_t i = 0;
    while (i < size && fault().empty()) {
        const unsigned char b = bytes[i];
        std::size_t used = 1;
        switch (state_) {
        case state::header: {
            // The file header and the first field of the picture's, then as
            // much of the rest as that field says the loader reads.
            const auto whole = [this] { return le32(head_ + 14) == 12 ? 26u : 34u; };
            const unsigned want = head_size_ < 18 ? 18 : whole();
            used = std::min<std::size_t>(size - i, want - head_size_);
            std::memcpy(head_ + head_size_, bytes + i, used);
            head_size_ += static_cast<unsigned>(used);
            pos_ += static_cast<Sint64>(used);
            i += used;
            if (head_size_ >= 18 && head_size_ == whole())
                read_header();
            // The codes start where the header says, not where it ends.
            if (state_ != state::header)
                return;
            continue;
        }
        case state::code:
            if (b != 0) {
                count_ = b;
                state_ = state::run;
            } else {
                state_ = state::escape;
            }
            break;
        case state::run:
            draw(count_);  // one byte of colours, for all of the run
            state_ = state::code;
            break;
        case state::escape:
            if (b == 0) {
                state_ = state::code;  // the end of a row
            } else if (b == 1) {
                state_ = state::closed;  // the end of the picture: the loader reads no more
            } else if (b == 2) {
                state_ = state::delta_x;
            } else {
                // Pixels stored as they are, padded to an even number of
                // bytes.
                const Sint64 stored = rle8_ ? b : (b + 1) / 2;
                absolute_ = stored + (stored & 1);
                draw(b);
                state_ = state::absolute;
            }
            break;
        case state::delta_x: state_ = state::delta_y; break;
        case state::delta_y: state_ = state::code; break;
        case state::absolute:
            used = static_cast<std::size_t>(std::min<Sint64>(absolute_, static_cast<Sint64>(size - i)));
            absolute_ -= static_cast<Sint64>(used);
            if (absolute_ == 0)
                state_ = state::code;
            break;
        case state::free:
        case state::closed: return;
        }
        i += used;
        pos_ += static_cast<Sint64>(used);
    }
}
