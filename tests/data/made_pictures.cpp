// Pictures the bad-data tests write: BMP and JPEG files past the bounds or on them, and small files of other formats.
#include "made_pictures.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "SDL.h"

#include "file_bytes.h"
#include "files/picture_file.h"
#include "made_jpeg.h"

namespace fs = std::filesystem;

namespace {

// The length field counts its own two bytes but not the marker, hence the 2 added. Entropy-coded
// scan data lies outside that length, so callers append it after the segment.
bytes jpeg_segment(unsigned char marker, const bytes& body)
{
    bytes b = {0xFF, marker};
    append_be(b, static_cast<Uint32>(body.size() + 2), 2);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

jpeg_layout grey_picture(int width, int height) { return {width, height, {0x11}, true, {}}; }

// A grey square picture whose scans go over all its coefficients: its mean
// values, the rest, and again and again that many more times, as the
// decoder lets a scan repeat.
jpeg_layout full_scans(int side, int again)
{
    jpeg_layout l = grey_picture(side, side);
    l.scans.push_back({{0}, 0, 0, 0, 0});
    l.scans.push_back({{0}, 1, 63, 0, 1});
    // Only the first of these passes brings in a new bit, from bit 1 down to bit 0; the others
    // repeat it. The picture has again + 2 scans in all.
    for (int i = 0; i < again; ++i)
        l.scans.push_back({{0}, 1, 63, 1, 0});
    return l;
}

}  // namespace

bytes gif_zero_width()
{
    bytes b;
    append(b, "GIF89a");
    append_le(b, 1, 2);  // the screen: 1x1, a table of 2 colours
    append_le(b, 1, 2);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    b.push_back(0x2C);  // the image: at (0, 0), 0x1
    append_le(b, 0, 4);
    append_le(b, 0, 2);
    append_le(b, 1, 2);
    // The LZW data still holds a pixel: 0x44, 1 read in 3-bit codes from the lowest bit is 4
    // (clear), 0 (one pixel of colour 0) and 5 (end).
    b.insert(b.end(), {0, 2, 2, 0x44, 1, 0, 0x3B});
    return b;
}

bytes xpm_undefined_pixel()
{
    bytes b;
    // The header says 2 wide, 1 high, 1 colour, 1 character a pixel. Only "a" is given a colour,
    // so the second pixel, "b", has none.
    append(b, "/* XPM */\nstatic char*x[]={\"2 1 1 1\",\"a c #000000\",\"ab\"};\n");
    return b;
}

bytes png_huge_gama()
{
    bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes ihdr;
    append(ihdr, "IHDR");
    append_be(ihdr, 1, 4);
    append_be(ihdr, 1, 4);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    // The 13 covers the data alone, while ihdr also holds the four letters of the type. The CRC
    // below covers both, so a change to any IHDR field needs a new CRC.
    append_be(b, 13, 4);
    b.insert(b.end(), ihdr.begin(), ihdr.end());
    append_be(b, 0x907753DE, 4);  // the CRC-32 of that IHDR chunk, which libpng checks
    // The chunk claims 65536 bytes of data, but the file ends after the four written below.
    append_be(b, 0x10000, 4);
    append(b, "gAMA");
    append_be(b, 45455, 4);
    return b;
}

bytes jpeg_claiming(int width, int height)
{
    bytes b = read_file(good("wall.jpg"));
    // From the marker at i, the length is at i + 2, the precision at i + 4, the height at i + 5
    // and the width at i + 7. The bound keeps i + 8 inside the file. Each size keeps only its low
    // 16 bits.
    for (std::size_t i = 0; i + 9 <= b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 5] = static_cast<unsigned char>(height >> 8);
            b[i + 6] = static_cast<unsigned char>(height);
            b[i + 7] = static_cast<unsigned char>(width >> 8);
            b[i + 8] = static_cast<unsigned char>(width);
            return b;
        }
    ADD_FAILURE() << "wall.jpg has no baseline frame header";
    return b;
}

bytes jpeg_of_scans(int scans, unsigned side)
{
    bytes b = {0xFF, 0xD8};
    const auto add = [&b](const bytes& part) { b.insert(b.end(), part.begin(), part.end()); };
    bytes table = {0};
    table.insert(table.end(), 64, 1);
    add(jpeg_segment(0xDB, table));
    bytes frame = {8};
    append_be(frame, side, 2);
    append_be(frame, side, 2);
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    add(jpeg_segment(0xC2, frame));
    bytes codes = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};  // the usual DC code table
    for (unsigned char v = 0; v < 12; ++v)
        codes.push_back(v);
    add(jpeg_segment(0xC4, codes));
    bytes first = jpeg_segment(0xDA, {1, 1, 0, 0, 0, 0x01});  // the mean values, but for their last bit
    // Category 0 has the 2-bit code 00 in this table, so one zero byte holds four unchanged
    // blocks, a picture of 16x16. In the later scans, at one bit a block, it holds eight. Each
    // scan costs 11 bytes whatever the side.
    first.push_back(0);
    bytes again = jpeg_segment(0xDA, {1, 1, 0, 0, 0, 0x10});  // their last bit, once more
    again.push_back(0);
    // Made in one piece: a buffer grown scan by scan costs seconds where
    // each allocation is traced, as under the sanitizers.
    b.reserve(b.size() + first.size() + again.size() * static_cast<std::size_t>(scans - 1) + 2);
    add(first);
    for (int i = 1; i < scans; ++i)
        add(again);
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

void bmp_photo_with_the_ball(const fs::path& file)
{
    // A BMP row is padded to a multiple of 4 bytes; 18000 is one already, so row needs no padding.
    constexpr int width = 6000, height = 4000, row = width * 3;
    bytes head;
    append(head, "BM");
    append_le(head, 54 + row * height, 4);
    append_le(head, 0, 4);
    append_le(head, 54, 4);
    append_le(head, 40, 4);
    append_le(head, width, 4);
    // Top down puts the ball's rows first in the file, so head can hold them and the rows below
    // need not be built in memory.
    append_le(head, static_cast<Uint32>(-height), 4);  // top down
    append_le(head, 1, 2);
    append_le(head, 24, 2);
    head.insert(head.end(), 24, 0);  // no compression; sizes and colours unsaid
    // The good ball in 32-bit pixels of the machine's own byte order.
    SDL_Surface* read = SDL_LoadBMP(good("ball.bmp").c_str());
    // This 1x1 surface only lends its pixel format to the conversion. With these masks a pixel is
    // the number 0xRRGGBB, so the shifts below find each colour in either byte order.
    SDL_Surface* like = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface* ball =
        read != nullptr && like != nullptr ? SDL_ConvertSurface(read, like->format, SDL_SWSURFACE) : nullptr;
    // The conversion makes a new surface, so both sources can go before ball is used, and
    // SDL_FreeSurface accepts null.
    SDL_FreeSurface(read);
    SDL_FreeSurface(like);
    if (ball == nullptr) {
        ADD_FAILURE() << "cannot read the good ball.bmp";
        return;
    }
    const std::size_t top = head.size();
    // Whole picture rows, zeroed, so that what lies right of the ball is black. The ball must be
    // no wider than 6000 pixels, or its rows would run into the next ones.
    head.resize(top + static_cast<std::size_t>(row) * ball->h, 0);
    SDL_LockSurface(ball);
    for (int y = 0; y < ball->h; ++y)
        for (int x = 0; x < ball->w; ++x) {
            // The pitch is in bytes and may exceed the width times 4, so the row start comes from
            // it and not from w.
            const Uint32 rgb = static_cast<const Uint32*>(ball->pixels)[y * ball->pitch / 4 + x];
            unsigned char* out =
                head.data() + top + static_cast<std::size_t>(y) * row + 3 * static_cast<std::size_t>(x);
            out[0] = static_cast<unsigned char>(rgb);  // blue, green, red
            out[1] = static_cast<unsigned char>(rgb >> 8);
            out[2] = static_cast<unsigned char>(rgb >> 16);
        }
    SDL_UnlockSurface(ball);
    SDL_FreeSurface(ball);
    // The offset is that of the last pixel byte, 72,000,053, which makes the file as long as its
    // header says.
    write_sparse(file, head, 54LL + static_cast<long long>(row) * height - 1, {0});
}

bytes jpeg_at_the_work_limit(bool one_more)
{
    constexpr long long pixels = 3000 * 1600;
    // A scan is counted as the coefficients it covers. The picture has 375 x 200 = 75,000 whole
    // blocks, so a pass over the mean values costs 75,000 and one over the rest 4,725,000. After
    // 63 of the latter, means is how many of the former fill the limit; the check below catches a
    // remainder lost in the division.
    const long long means = (JPEG_WORK_LIMIT - 63 * (pixels * 63 / 64)) / (pixels / 64);
    if (means * (pixels / 64) + 63 * (pixels * 63 / 64) != JPEG_WORK_LIMIT)
        ADD_FAILURE() << "the limit is not made of whole passes over this picture";
    jpeg_layout l = grey_picture(3000, 1600);
    l.scans.push_back({{0}, 0, 0, 0, 1});
    // Starts at 1 because the first pass is already in: means passes in all, or one more, which
    // goes 75,000 over the limit.
    for (long long i = 1; i < (one_more ? means + 1 : means); ++i)
        l.scans.push_back({{0}, 0, 0, 1, 0});
    l.scans.push_back({{0}, 1, 63, 0, 1});
    // With the first pass above, these make the 63 counted in means.
    for (int i = 0; i < 62; ++i)
        l.scans.push_back({{0}, 1, 63, 1, 0});
    return make_jpeg(l);
}

bytes jpeg_100_full_scans() { return make_jpeg(full_scans(2048, 98)); }

void jpeg_scan_past_2_gb(const fs::path& file)
{
    jpeg_layout l = {1, 1, {0x11}, false, one_sequential_scan(1)};
    bytes b = make_jpeg(l);
    b.resize(b.size() - 2);  // no end of image
    // 2100 MiB is 2,202,009,600, past the 2,147,483,647 a signed 32-bit offset can hold; the LL
    // keeps the shift itself from overflowing.
    write_sparse(file, b, 2100LL << 20, {0});
}

bytes bmp_rle(bool rle8, const bytes& codes)
{
    bytes b;
    append(b, "BM");
    append_le(b, static_cast<Uint32>(54 + 1024 + codes.size()), 4);
    append_le(b, 0, 4);
    // Both depths get a table of 256 colours, so the pixels start at byte 1078 even for 4-bit
    // codes, which can name only the first 16.
    append_le(b, 54 + 1024, 4);
    append_le(b, 40, 4);
    append_le(b, 16, 4);
    append_le(b, 16, 4);
    append_le(b, 1, 2);
    append_le(b, rle8 ? 8 : 4, 2);
    append_le(b, rle8 ? 1 : 2, 4);  // BI_RLE8, BI_RLE4
    append_le(b, static_cast<Uint32>(codes.size()), 4);
    b.insert(b.end(), 16, 0);  // resolution, colours used and important
    // Greys, index 8 mid grey as index 128 is, for the 4-bit codes.
    for (int i = 0; i < 256; ++i)
        append_le(b, static_cast<Uint32>((i == 8 ? 128 : i) * 0x010101), 4);
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

// Codes for the 16 rows of bmp_rle: each fills its 16 pixels, then runs on for run_more pixels
// past the right edge. In 4-bit codes grey holds two pixels, so 0x88 is index 8 twice.
bytes rle_rows(int run_more, unsigned char grey)
{
    bytes codes;
    for (int row = 0; row < 16; ++row) {
        codes.insert(codes.end(), {16, grey});
        // One run holds at most 255 pixels: 600 more become 255, 255 and 90. A count of 0 would
        // start an escape code, and the loop ends before writing one.
        for (int left = run_more; left > 0; left -= 255)
            codes.insert(codes.end(), {static_cast<unsigned char>(std::min(left, 255)), grey});
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

bytes jpeg_of_scan_headers(int side, int count)
{
    // Made at 8x8 and only then given its real side in the frame header, since the scan data is
    // cut off below anyway.
    bytes b = make_jpeg({8, 8, {0x11}, false, one_sequential_scan(1)});
    for (std::size_t at = 2; at + 9 <= b.size(); ++at)
        if (b[at] == 0xFF && b[at + 1] == 0xC0) {
            for (std::size_t i : {at + 5, at + 7}) {
                b[i] = static_cast<unsigned char>(side >> 8);
                b[i + 1] = static_cast<unsigned char>(side);
            }
            break;
        }
    std::size_t sos = 2;
    while (sos + 1 < b.size() && !(b[sos] == 0xFF && b[sos + 1] == 0xDA))
        ++sos;
    b.resize(sos);
    b.reserve(b.size() + 4 * static_cast<std::size_t>(count) + 2);
    // Each header is 4 bytes with a length of 2, the length field alone: it names no components
    // and has no data after it.
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

bytes jpeg_scans_after_a_stuffed_zero()
{
    bytes b = make_jpeg(full_scans(1024, 300));
    std::size_t frame = 2;
    while (frame + 3 < b.size() && !(b[frame] == 0xFF && b[frame + 1] == 0xC2))
        ++frame;
    // The length counts from its own first byte, at frame + 2, so this is the first byte past the
    // frame header.
    const std::size_t after = frame + 2 + (static_cast<std::size_t>(b[frame + 2]) << 8 | b[frame + 3]);
    // Read as a marker, 0xFF 0x00 takes the next two bytes as a length of 65535 and skips all the
    // scans. Read as a stuffed zero, it leaves two 0xFF fill bytes before the next marker, and the
    // scans are decoded.
    b.insert(b.begin() + static_cast<long>(after), {0xFF, 0x00, 0xFF, 0xFF});
    if (b.size() - after > 0xFFFF)
        ADD_FAILURE() << "the scans do not fit in the bytes a segment can skip";
    return b;
}
