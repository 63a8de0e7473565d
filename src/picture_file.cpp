// Reading a picture file: decoded only as the format its name says, and only at a size the game can hold.
#include "picture_file.h"

#include <cstring>
#include <string>

#include "SDL_image.h"

#include "data_file.h"
#include "report.h"

namespace {

bool ends_with(const std::string& text, const char* end)
{
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

unsigned le16(const unsigned char* p) { return p[0] | unsigned(p[1]) << 8; }
unsigned be16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }

struct size_claim {
    long width = -1, height = -1;  // -1: the header does not say
    int scans = 1;                 // the passes a decoder makes over the pixels
};

// Read as SDL_image's BMP loader reads them: a 12-byte header holds 16-bit
// sides, every other one 32-bit sides, the height negative for rows stored
// top down.
size_claim bmp_size(SDL_RWops* file)
{
    unsigned char head[26];
    size_claim claim;
    const std::size_t got = read_at(file, 0, head, sizeof head);
    if (got >= 22 && le32(head + 14) == 12) {
        claim.width = le16(head + 18);
        claim.height = le16(head + 20);
    } else if (got == sizeof head) {
        claim.width = static_cast<Sint32>(le32(head + 18));
        const long height = static_cast<Sint32>(le32(head + 22));
        claim.height = height < 0 ? -height : height;
    }
    return claim;
}

// The bytes of a file in turn, read a block at a time.
class byte_reader {
public:
    explicit byte_reader(SDL_RWops* file) : file_(file) {}
    // The byte at, or -1 past the end.
    int at(long pos)
    {
        if (pos < start_ || pos >= start_ + static_cast<long>(got_)) {
            start_ = pos;
            got_ = read_at(file_, pos, block_, sizeof block_);
            if (got_ == 0)
                return -1;
        }
        return block_[pos - start_];
    }

private:
    SDL_RWops* file_;
    unsigned char block_[4096];
    long start_ = 0;
    std::size_t got_ = 0;
};

bool is_frame_header(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The markers that no length follows: TEM, the restarts and the start of
// image.
bool stands_alone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// The size in the first frame header (SOFn) of a JPEG file, and how many
// scans of pixels follow, found by walking its segments as the JPEG library
// does: fill bytes and stray bytes between segments are skipped, and a scan's
// coded pixels run to the next marker other than a restart. The walk stops
// once the scans are too many to take.
size_claim jpeg_size(SDL_RWops* file)
{
    byte_reader bytes(file);
    size_claim claim;
    claim.scans = 0;
    long at = 2;  // after the start of image
    bool in_scan = false;
    while (claim.scans <= JPEG_SCAN_LIMIT) {
        const int b = bytes.at(at);
        const int marker = bytes.at(at + 1);
        if (b < 0 || marker < 0)
            return claim;
        // A stray byte or a fill byte; within a scan's coded pixels, a
        // coded 0xFF (stuffed with 0x00) or a restart.
        const bool coded = in_scan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7));
        if (b != 0xFF || marker == 0xFF || coded) {
            at += coded ? 2 : 1;
            continue;
        }
        at += 2;
        in_scan = false;
        if (stands_alone(marker))
            continue;
        if (marker == 0xD9)
            return claim;  // the end of the image
        const int high = bytes.at(at), low = bytes.at(at + 1);
        if (high < 0 || low < 0)
            return claim;
        if (is_frame_header(marker) && claim.width < 0) {
            unsigned char head[5];
            for (int i = 0; i < 5; ++i) {
                const int c = bytes.at(at + 2 + i);
                if (c < 0)
                    return claim;
                head[i] = static_cast<unsigned char>(c);
            }
            claim.height = be16(head + 1);
            claim.width = be16(head + 3);
        }
        if (marker == 0xDA) {
            if (claim.width < 0)
                return claim;  // pixels before any frame header
            ++claim.scans;
            in_scan = true;
        }
        at += high << 8 | low;
    }
    return claim;
}

// "" when a decoder may be given the picture, otherwise why not.
std::string size_fault(const size_claim& claim)
{
    if (claim.width < 0)
        return "its header gives no size";
    const std::string size = std::to_string(claim.width) + "x" + std::to_string(claim.height);
    if (claim.width == 0 || claim.height == 0)
        return "it claims to be " + size + " pixels";
    if (claim.width > PICTURE_SIDE_LIMIT || claim.height > PICTURE_SIDE_LIMIT)
        return "it claims to be " + size + " pixels, more than the " +
               std::to_string(PICTURE_SIDE_LIMIT) + "x" + std::to_string(PICTURE_SIDE_LIMIT) +
               " the game takes";
    if (claim.scans > JPEG_SCAN_LIMIT)
        return "its pixels come in more than " + std::to_string(JPEG_SCAN_LIMIT) + " scans";
    return "";
}

}  // namespace

SDL_Surface* read_picture(const char* filename)
{
    const bool bmp = ends_with(filename, ".bmp");
    if (!bmp && !ends_with(filename, ".jpg") && !ends_with(filename, ".jpeg")) {
        warn_cannot_load(filename, "its name says no picture format the game reads");
        return nullptr;
    }
    SDL_RWops* file = open_data_file(filename, bmp ? data_kind::bmp_picture : data_kind::jpeg_picture);
    if (file == nullptr)
        return nullptr;
    SDL_Surface* picture = nullptr;
    const std::string fault = size_fault(bmp ? bmp_size(file) : jpeg_size(file));
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
    } else {
        picture = bmp ? IMG_LoadBMP_RW(file) : IMG_LoadJPG_RW(file);
        if (picture == nullptr)
            warn_cannot_load(filename, IMG_GetError());
    }
    SDL_RWclose(file);
    return picture;
}
