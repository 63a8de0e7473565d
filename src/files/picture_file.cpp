// Reading a picture file: decoded only as the format its name says, only when decoding it costs what the game can give, and kept only as far as it can show.
#include "files/picture_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SDL_image.h"

#include "files/data_file.h"
#include "platform/report.h"

namespace {

bool ends_with(const std::string& text, const char* end)
{
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

long long round_up(long long n, long long multiple) { return (n + multiple - 1) / multiple * multiple; }

// What a picture's header says decoding it will cost.
struct size_claim {
    long long width = -1, height = -1;  // -1: the header does not say
    int bytes_per_pixel = 4;            // of the picture as decoded
    long long coefficient_bytes = 0;    // what a JPEG decoder keeps besides
    int scans = 1;                      // the passes a decoder makes over the pixels
    long long work = 0;                 // of a JPEG picture; see JPEG_WORK_LIMIT
    bool runs_on = false;               // more bytes than the picture's limit
};

// What the decoded picture itself takes: rows padded to 4 bytes, as SDL does.
long long pixel_bytes(const size_claim& claim)
{
    return round_up(claim.width * claim.bytes_per_pixel, 4) * claim.height;
}

// Read as SDL_image's BMP loader reads them: a 12-byte header holds 16-bit
// sides, every other one 32-bit sides, the height negative for rows stored
// top down. Pictures of up to 8 bits a pixel are decoded to one byte a pixel.
size_claim bmp_size(SDL_RWops* file)
{
    unsigned char head[30];
    size_claim claim;
    claim.runs_on = size_of(file) > BMP_BYTE_LIMIT;
    const std::size_t got = read_at(file, 0, head, sizeof head);
    int bits = 32;  // when the header does not say, the most
    if (got >= 22 && le32(head + 14) == 12) {
        claim.width = le16(head + 18);
        claim.height = le16(head + 20);
        if (got >= 26)
            bits = static_cast<int>(le16(head + 24));
    } else if (got >= 26) {
        claim.width = static_cast<Sint32>(le32(head + 18));
        const long long height = static_cast<Sint32>(le32(head + 22));
        claim.height = height < 0 ? -height : height;
        if (got >= 30)
            bits = static_cast<int>(le16(head + 28));
    }
    claim.bytes_per_pixel = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 24 ? 3 : 4;
    return claim;
}

// The bytes of a file in turn, read a block at a time.
class byte_reader {
public:
    explicit byte_reader(SDL_RWops* file) : file_(file) {}
    // The byte at, or -1 past the end.
    int at(long long pos)
    {
        if (!holds(pos) && !fill(pos))
            return -1;
        return block_[pos - start_];
    }
    // Where the next 0xFF byte at or after pos is; -1 when the file ends
    // first, or a place past limit when there is none up to it.
    long long next_ff(long long pos, long long limit)
    {
        while (pos <= limit) {
            if (!holds(pos) && !fill(pos))
                return -1;
            const unsigned char* from = block_ + (pos - start_);
            const void* ff = std::memchr(from, 0xFF, got_ - static_cast<std::size_t>(pos - start_));
            if (ff != nullptr)
                return pos + (static_cast<const unsigned char*>(ff) - from);
            pos = start_ + static_cast<long long>(got_);
        }
        return pos;
    }

private:
    bool holds(long long pos) const { return pos >= start_ && pos < start_ + static_cast<long long>(got_); }
    bool fill(long long pos)
    {
        start_ = pos;
        got_ = read_at(file_, pos, block_, sizeof block_);
        return got_ > 0;
    }

    SDL_RWops* file_;
    unsigned char block_[64 * 1024];
    long long start_ = 0;
    std::size_t got_ = 0;
};

bool is_frame_header(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The frame headers of progressive pictures: SOF2, SOF6, SOF10 and SOF14.
bool is_progressive(int marker) { return is_frame_header(marker) && (marker & 3) == 2; }

// The markers that no length follows: TEM, the restarts and the start of
// image.
bool stands_alone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

struct component {
    int id;
    long long width, height;             // in pixels, after subsampling
    long long blocks_wide, blocks_high;  // as the decoder keeps them for the whole picture
};

// The components of a frame header (at its length bytes), as the decoder
// lays them out: each subsampled against the largest sampling factors and
// kept in whole blocks of 8x8, rounded up to its own sampling factors.
std::vector<component> components_of(byte_reader& bytes, long long at, size_claim& claim)
{
    std::vector<component> parts;
    const int count = bytes.at(at + 7);
    std::vector<int> ids, h, v;
    int h_max = 1, v_max = 1;
    for (int i = 0; i < count; ++i) {
        const int id = bytes.at(at + 8 + 3 * i), factors = bytes.at(at + 9 + 3 * i);
        if (id < 0 || factors < 0)
            break;
        ids.push_back(id);
        h.push_back(std::max(1, factors >> 4));
        v.push_back(std::max(1, factors & 15));
        h_max = std::max(h_max, h.back());
        v_max = std::max(v_max, v.back());
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        component c;
        c.id = ids[i];
        c.width = (claim.width * h[i] + h_max - 1) / h_max;
        c.height = (claim.height * v[i] + v_max - 1) / v_max;
        c.blocks_wide = round_up((c.width + 7) / 8, h[i]);
        c.blocks_high = round_up((c.height + 7) / 8, v[i]);
        parts.push_back(c);
    }
    // SDL_image decodes four components (CMYK) to 4 bytes a pixel, any other
    // number to RGB.
    claim.bytes_per_pixel = count == 4 ? 4 : 3;
    return parts;
}

// The work of the scan whose header is at (at its length bytes).
long long scan_work(byte_reader& bytes, long long at, const std::vector<component>& parts, bool progressive,
                    const size_claim& claim)
{
    const int count = std::max(0, bytes.at(at + 2));
    int first = 0, last = 63;
    if (progressive) {
        first = bytes.at(at + 3 + 2 * count);
        last = std::min(63, bytes.at(at + 4 + 2 * count));
    }
    const long long share = std::max(0, last - first + 1);
    long long work = 0;
    for (int i = 0; i < count; ++i) {
        const int id = bytes.at(at + 3 + 2 * i);
        long long pixels = claim.width * claim.height;  // a component the frame lacks: an error, counted whole
        for (const component& c : parts)
            if (c.id == id)
                pixels = c.width * c.height;
        work += pixels * share / 64;
    }
    return work;
}

// The size in the first frame header (SOFn) of a JPEG file, the scans of
// pixels that follow and what decoding them costs, found by walking its
// segments as the JPEG library does: fill bytes and stray bytes between
// segments are skipped, and a scan's coded pixels run to the next marker other
// than a restart. The walk stops where the picture runs on too long.
size_claim jpeg_size(SDL_RWops* file)
{
    byte_reader bytes(file);
    size_claim claim;
    claim.scans = 0;
    std::vector<component> parts;
    bool progressive = false;
    int first_scan_components = 0;
    long long at = 2;  // after the start of image
    bool in_scan = false;
    for (;;) {
        at = bytes.next_ff(at, JPEG_BYTE_LIMIT);
        if (at > JPEG_BYTE_LIMIT) {
            claim.runs_on = true;
            break;
        }
        const int marker = at < 0 ? -1 : bytes.at(at + 1);
        if (marker < 0)
            break;
        // A fill byte; within a scan's coded pixels, a coded 0xFF (stuffed
        // with 0x00) or a restart.
        const bool coded = in_scan && (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7));
        if (marker == 0xFF || coded) {
            at += coded ? 2 : 1;
            continue;
        }
        at += 2;
        in_scan = false;
        if (stands_alone(marker))
            continue;
        if (marker == 0xD9)
            break;  // the end of the image
        const int high = bytes.at(at), low = bytes.at(at + 1);
        if (high < 0 || low < 0)
            break;
        if (is_frame_header(marker) && claim.width < 0) {
            const int h1 = bytes.at(at + 3), h0 = bytes.at(at + 4), w1 = bytes.at(at + 5), w0 = bytes.at(at + 6);
            if (w0 < 0 || bytes.at(at + 7) < 0)
                break;
            claim.height = h1 << 8 | h0;
            claim.width = w1 << 8 | w0;
            progressive = is_progressive(marker);
            parts = components_of(bytes, at, claim);
        }
        if (marker == 0xDA) {
            if (claim.width < 0)
                break;  // pixels before any frame header
            if (++claim.scans == 1)
                first_scan_components = bytes.at(at + 2);
            // At most the work of 16383x65535 pixels for each two bytes of
            // its header: within JPEG_BYTE_LIMIT the sum stays far from
            // overflowing.
            claim.work += scan_work(bytes, at, parts, progressive, claim);
            in_scan = true;
        }
        at += high << 8 | low;
    }
    // A progressive picture, or one whose components come in scans of their
    // own, is decoded from coefficients kept for the whole of it.
    if (progressive || claim.scans > 1 || first_scan_components < static_cast<int>(parts.size()))
        for (const component& c : parts)
            claim.coefficient_bytes += c.blocks_wide * c.blocks_high * 64 * 2;
    return claim;
}

// In millions, rounded up: the work of a refused picture is more than the
// limit.
std::string millions(long long n) { return std::to_string((n + 999999) / 1000000) + " million"; }

// "" when a decoder may be given the picture, otherwise why not.
std::string size_fault(const size_claim& claim, bool bmp)
{
    if (claim.width < 0)
        return "its header gives no size";
    const std::string size = std::to_string(claim.width) + "x" + std::to_string(claim.height);
    if (claim.width == 0 || claim.height == 0)
        return "it claims to be " + size + " pixels";
    if (claim.width > PICTURE_WIDTH_LIMIT || claim.height > PICTURE_HEIGHT_LIMIT)
        return "it claims to be " + size + " pixels, more than the " + std::to_string(PICTURE_WIDTH_LIMIT) + "x" +
               std::to_string(PICTURE_HEIGHT_LIMIT) + " a picture can be";
    const long long memory = pixel_bytes(claim) + claim.coefficient_bytes;
    if (memory > (static_cast<long long>(PICTURE_MEMORY_LIMIT_MB) << 20))
        return "decoding its " + size + " pixels would take " + std::to_string((memory + (1 << 20) - 1) >> 20) +
               " MB, more than the " + std::to_string(PICTURE_MEMORY_LIMIT_MB) + " MB the game gives a picture";
    if (claim.runs_on && bmp)
        return "it is larger than the " + std::to_string(BMP_BYTE_LIMIT >> 20) +
               " MB a BMP picture the game takes can be";
    if (claim.runs_on)
        return "it runs on for more than " + std::to_string(JPEG_BYTE_LIMIT >> 20) + " MB before its end";
    if (claim.work > JPEG_WORK_LIMIT)
        return "its " + std::to_string(claim.scans) + " scans would take too long to decode (the work of " +
               millions(claim.work) + " pixels, more than the " + millions(JPEG_WORK_LIMIT) + " the game takes)";
    return "";
}

// The top left keep_width x keep_height pixels of picture (which it frees),
// or picture itself when it is no larger; without alpha blending, as the game
// draws it opaque with its colour key. Null, after a warning, when SDL cannot
// make the copy.
SDL_Surface* keep_top_left(const char* filename, SDL_Surface* picture, int keep_width, int keep_height)
{
    SDL_Surface* kept = picture;
    if (picture->w > keep_width || picture->h > keep_height) {
        const SDL_PixelFormat* f = picture->format;
        kept = SDL_CreateRGBSurface(SDL_SWSURFACE, std::min(picture->w, keep_width),
                                    std::min(picture->h, keep_height), f->BitsPerPixel, f->Rmask, f->Gmask,
                                    f->Bmask, f->Amask);
        if (kept == nullptr) {
            warn_cannot_load(filename, SDL_GetError());
        } else {
            if (f->palette != nullptr)
                SDL_SetColors(kept, f->palette->colors, 0, f->palette->ncolors);
            SDL_LockSurface(picture);
            SDL_LockSurface(kept);
            const std::size_t row = static_cast<std::size_t>(kept->w) * f->BytesPerPixel;
            for (int y = 0; y < kept->h; ++y)
                std::memcpy(static_cast<Uint8*>(kept->pixels) + y * kept->pitch,
                            static_cast<const Uint8*>(picture->pixels) + y * picture->pitch, row);
            SDL_UnlockSurface(kept);
            SDL_UnlockSurface(picture);
        }
        SDL_FreeSurface(picture);
    }
    // SDL_image marks a picture with an alpha channel (the K of a CMYK JPEG
    // picture) for blending, which the display copy would keep, blending with
    // whatever lies under it.
    if (kept != nullptr)
        SDL_SetAlpha(kept, 0, SDL_ALPHA_OPAQUE);
    return kept;
}

}  // namespace

SDL_Surface* read_picture(const char* filename, int keep_width, int keep_height)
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
    const std::string fault = size_fault(bmp ? bmp_size(file) : jpeg_size(file), bmp);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
    } else {
        picture = bmp ? IMG_LoadBMP_RW(file) : IMG_LoadJPG_RW(file);
        if (picture == nullptr)
            warn_cannot_load(filename, IMG_GetError());
        else
            picture = keep_top_left(filename, picture, keep_width, keep_height);
    }
    SDL_RWclose(file);
    return picture;
}
