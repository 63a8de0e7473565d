// How the bad-data tests spoil a data file: the ways, and the small files of other formats they write.
// The sparse fixtures lie past 2 GB: off_t must be 64 bits on a 32-bit
// machine too, or pwrite gets a negative offset there (i386).
#define _FILE_OFFSET_BITS 64
#include "spoiled_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "SDL.h"

#include "files/composite_glyphs.h"
#include "files/picture_file.h"
#include "made_fonts.h"
#include "made_jpeg.h"

namespace fs = std::filesystem;

std::string good(const char* name) { return std::string(ORBIDUO_GAME_DIR) + "/" + name; }

bytes read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

void write_file(const fs::path& path, const bytes& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

void put_le32(bytes& b, std::size_t at, Uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void append(bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

void append_le(bytes& b, Uint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bytes chunk(const std::string& id, const bytes& body)
{
    bytes c;
    append(c, id);
    append_le(c, static_cast<Uint32>(body.size()), 4);
    c.insert(c.end(), body.begin(), body.end());
    return c;
}

// A RIFF WAVE file of the given chunks, its RIFF size telling the truth.
bytes riff_wave(const std::vector<bytes>& chunks)
{
    bytes w;
    append(w, "RIFF");
    append_le(w, 0, 4);
    append(w, "WAVE");
    for (const bytes& c : chunks)
        w.insert(w.end(), c.begin(), c.end());
    put_le32(w, 4, static_cast<Uint32>(w.size() - 8));
    return w;
}

// The game's WAV files hold a 16-byte "fmt " chunk at 12 and the "data"
// chunk right after it.
bytes fmt_chunk_of(const bytes& wav) { return bytes(wav.begin() + 12, wav.begin() + 36); }
bytes data_chunk_of(const bytes& wav) { return bytes(wav.begin() + 36, wav.end()); }

bytes float_wav()
{
    bytes fmt;
    append_le(fmt, 3, 2);             // WAVE_FORMAT_IEEE_FLOAT
    append_le(fmt, 2, 2);             // stereo
    append_le(fmt, 22050, 4);         // rate
    append_le(fmt, 22050 * 8, 4);     // bytes a second
    append_le(fmt, 8, 2);             // block align
    append_le(fmt, 32, 2);            // bits
    bytes samples(22050 * 8 / 2, 0);  // half a second of silence
    return riff_wave({chunk("fmt ", fmt), chunk("data", samples)});
}

void append_be(bytes& b, Uint32 v, int size)
{
    for (int i = size - 1; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Small files of other formats that SDL_image's loaders for those formats
// crash or hang on. A GIF whose image is 0 pixels wide: a segfault.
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
    b.insert(b.end(), {0, 2, 2, 0x44, 1, 0, 0x3B});
    return b;
}

// An XPM whose pixel row uses a character its colour table lacks: a segfault.
bytes xpm_undefined_pixel()
{
    bytes b;
    append(b, "/* XPM */\nstatic char*x[]={\"2 1 1 1\",\"a c #000000\",\"ab\"};\n");
    return b;
}

// A PNG whose gAMA chunk claims 64 KB and the file ends: libpng warns for
// ever.
bytes png_huge_gama()
{
    bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes ihdr;
    append(ihdr, "IHDR");
    append_be(ihdr, 1, 4);
    append_be(ihdr, 1, 4);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    append_be(b, 13, 4);
    b.insert(b.end(), ihdr.begin(), ihdr.end());
    append_be(b, 0x907753DE, 4);  // the CRC-32 of that IHDR chunk, which libpng checks
    append_be(b, 0x10000, 4);
    append(b, "gAMA");
    append_be(b, 45455, 4);
    return b;
}

// The good wall.jpg with its frame header claiming another size. Its pixels
// then run out early, and the decoder fills the rest in. At 16000x16000 it
// takes 1.7 GB.
bytes jpeg_claiming(int width, int height)
{
    bytes b = read_file(good("wall.jpg"));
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

bytes jpeg_segment(unsigned char marker, const bytes& body)
{
    bytes b = {0xFF, marker};
    append_be(b, static_cast<Uint32>(body.size() + 2), 2);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A grey square progressive JPEG whose first scan of the pixels' mean values
// is followed by scans that refine them by a bit, again and again, each cut
// short after a byte. The decoder still goes over every block in each scan,
// so a small file can cost minutes of decoding.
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

// Writes head at the start of file and tail at offset at, the bytes between
// left as a hole the file system does not store.
void write_sparse(const fs::path& file, const bytes& head, long long at, const bytes& tail)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                         pwrite(fd, tail.data(), tail.size(), at) == static_cast<ssize_t>(tail.size());
    if (fd >= 0)
        close(fd);
    if (!written)
        ADD_FAILURE() << "cannot write " << file;
}

// ---------------------------------------------------------------- WAV files

// A chunk of odd length, followed or not by the pad byte RIFF asks for.
bytes odd_chunk(const std::string& id, bool padded)
{
    bytes body;
    append(body, "orbi");
    body.push_back(0);
    bytes c = chunk(id, body);
    if (padded)
        c.push_back(0);
    return c;
}

// The fields every "fmt " chunk starts with, for 22050 frames a second.
bytes format_fields(Uint32 tag, int channels, int bits, Uint32 block)
{
    bytes f;
    append_le(f, tag, 2);
    append_le(f, static_cast<Uint32>(channels), 2);
    append_le(f, 22050, 4);
    append_le(f, 22050 * block, 4);
    append_le(f, block, 2);
    append_le(f, static_cast<Uint32>(bits), 2);
    return f;
}

// A "fmt " chunk of WAVE_FORMAT_EXTENSIBLE, of samples bits wide in
// containers of as many bytes, and of the given sub-format.
bytes extensible_fmt(int channels, int bits, Uint32 sub_format)
{
    bytes f = format_fields(0xFFFE, channels, bits, static_cast<Uint32>(channels * bits / 8));
    append_le(f, 22, 2);  // what follows
    append_le(f, static_cast<Uint32>(bits), 2);
    append_le(f, (1u << channels) - 1, 4);  // the usual speakers
    append_le(f, sub_format, 2);
    f.insert(f.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return chunk("fmt ", f);
}

bytes plain_fmt(int channels, int bits, Uint32 block)
{
    return chunk("fmt ", format_fields(1, channels, bits, block));
}

bytes widened(const bytes& stereo, int bytes_per_sample, int channels)
{
    bytes out;
    out.reserve(stereo.size() / 4 * static_cast<std::size_t>(channels * bytes_per_sample));
    for (std::size_t frame = 0; frame + 4 <= stereo.size(); frame += 4)
        for (int c = 0; c < channels; ++c) {
            for (int i = 2; i < bytes_per_sample; ++i)
                out.push_back(static_cast<unsigned char>(0x5A + i));
            out.push_back(stereo[frame + 2 * static_cast<std::size_t>(c % 2)]);
            out.push_back(stereo[frame + 2 * static_cast<std::size_t>(c % 2) + 1]);
        }
    return out;
}

// -------------------------------------------------------------- pictures

// A 6000x4000 24-bit BMP picture stored top down, black but for the good
// ball in its top left corner; the black rows are a hole in the file.
void bmp_photo_with_the_ball(const fs::path& file)
{
    constexpr int width = 6000, height = 4000, row = width * 3;
    bytes head;
    append(head, "BM");
    append_le(head, 54 + row * height, 4);
    append_le(head, 0, 4);
    append_le(head, 54, 4);
    append_le(head, 40, 4);
    append_le(head, width, 4);
    append_le(head, static_cast<Uint32>(-height), 4);  // top down
    append_le(head, 1, 2);
    append_le(head, 24, 2);
    head.insert(head.end(), 24, 0);  // no compression; sizes and colours unsaid
    // The good ball in 32-bit pixels of the machine's own byte order.
    SDL_Surface* read = SDL_LoadBMP(good("ball.bmp").c_str());
    SDL_Surface* like = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface* ball =
        read != nullptr && like != nullptr ? SDL_ConvertSurface(read, like->format, SDL_SWSURFACE) : nullptr;
    SDL_FreeSurface(read);
    SDL_FreeSurface(like);
    if (ball == nullptr) {
        ADD_FAILURE() << "cannot read the good ball.bmp";
        return;
    }
    const std::size_t top = head.size();
    head.resize(top + static_cast<std::size_t>(row) * ball->h, 0);
    SDL_LockSurface(ball);
    for (int y = 0; y < ball->h; ++y)
        for (int x = 0; x < ball->w; ++x) {
            const Uint32 rgb = static_cast<const Uint32*>(ball->pixels)[y * ball->pitch / 4 + x];
            unsigned char* out =
                head.data() + top + static_cast<std::size_t>(y) * row + 3 * static_cast<std::size_t>(x);
            out[0] = static_cast<unsigned char>(rgb);  // blue, green, red
            out[1] = static_cast<unsigned char>(rgb >> 8);
            out[2] = static_cast<unsigned char>(rgb >> 16);
        }
    SDL_UnlockSurface(ball);
    SDL_FreeSurface(ball);
    write_sparse(file, head, 54LL + static_cast<long long>(row) * height - 1, {0});
}

jpeg_layout grey_picture(int width, int height) { return {width, height, {0x11}, true, {}}; }

// A grey picture of 3000x1600 pixels whose scans' work adds up to just the
// limit, or one scan more: 63 passes over all but the pixels' mean values
// (63/64 of the pixels each, 4725000 in all), and passes over the mean
// values (1/64, 75000) for the rest, 31 at the limit of 300 million.
bytes jpeg_at_the_work_limit(bool one_more)
{
    constexpr long long pixels = 3000 * 1600;
    const long long means = (JPEG_WORK_LIMIT - 63 * (pixels * 63 / 64)) / (pixels / 64);
    if (means * (pixels / 64) + 63 * (pixels * 63 / 64) != JPEG_WORK_LIMIT)
        ADD_FAILURE() << "the limit is not made of whole passes over this picture";
    jpeg_layout l = grey_picture(3000, 1600);
    l.scans.push_back({{0}, 0, 0, 0, 1});
    for (long long i = 1; i < (one_more ? means + 1 : means); ++i)
        l.scans.push_back({{0}, 0, 0, 1, 0});
    l.scans.push_back({{0}, 1, 63, 0, 1});
    for (int i = 0; i < 62; ++i)
        l.scans.push_back({{0}, 1, 63, 1, 0});
    return make_jpeg(l);
}

// A grey square picture whose scans go over all its coefficients: its mean
// values, the rest, and again and again that many more times, as the
// decoder lets a scan repeat.
jpeg_layout full_scans(int side, int again)
{
    jpeg_layout l = grey_picture(side, side);
    l.scans.push_back({{0}, 0, 0, 0, 0});
    l.scans.push_back({{0}, 1, 63, 0, 1});
    for (int i = 0; i < again; ++i)
        l.scans.push_back({{0}, 1, 63, 1, 0});
    return l;
}

// A grey 2048x2048 picture in 100 such scans.
bytes jpeg_100_full_scans() { return make_jpeg(full_scans(2048, 98)); }

// A 1x1 JPEG picture whose one scan runs on for 2.1 GB, a hole in the file.
void jpeg_scan_past_2_gb(const fs::path& file)
{
    jpeg_layout l = {1, 1, {0x11}, false, one_sequential_scan(1)};
    bytes b = make_jpeg(l);
    b.resize(b.size() - 2);  // no end of image
    write_sparse(file, b, 2100LL << 20, {0});
}

// A 16x16 picture of 8 bits a pixel, run-length coded (RLE8 or RLE4) as
// codes, after a grey palette.
bytes bmp_rle(bool rle8, const bytes& codes)
{
    bytes b;
    append(b, "BM");
    append_le(b, static_cast<Uint32>(54 + 1024 + codes.size()), 4);
    append_le(b, 0, 4);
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

// The codes of 16 rows, each a run of 16 pixels of grey (an index, or two
// of 4 bits), then run_more pixels in runs past the row's end; and the end
// code.
bytes rle_rows(int run_more, unsigned char grey = 0x80)
{
    bytes codes;
    for (int row = 0; row < 16; ++row) {
        codes.insert(codes.end(), {16, grey});
        for (int left = run_more; left > 0; left -= 255)
            codes.insert(codes.end(), {static_cast<unsigned char>(std::min(left, 255)), grey});
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

// A JPEG picture of the given size whose frame header is followed by count
// scan headers that claim no room for their components, so that the count
// of each is the 0xFF of the next.
bytes jpeg_of_scan_headers(int side, int count)
{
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
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A picture in scans that go over all of it again and again, with a stuffed
// zero and a bogus length between its frame header and the rest: skipped
// bytes to a walk that took them for a segment, read on by libjpeg.
bytes jpeg_scans_after_a_stuffed_zero()
{
    bytes b = make_jpeg(full_scans(1024, 300));
    std::size_t frame = 2;
    while (frame + 3 < b.size() && !(b[frame] == 0xFF && b[frame + 1] == 0xC2))
        ++frame;
    const std::size_t after = frame + 2 + (static_cast<std::size_t>(b[frame + 2]) << 8 | b[frame + 3]);
    b.insert(b.begin() + static_cast<long>(after), {0xFF, 0x00, 0xFF, 0xFF});
    if (b.size() - after > 0xFFFF)
        ADD_FAILURE() << "the scans do not fit in the bytes a segment can skip";
    return b;
}

}  // namespace

bytes first_samples(const bytes& wav)
{
    const bytes data = data_chunk_of(wav);
    return bytes(data.begin() + 8,
                 data.begin() + static_cast<long>(std::min<std::size_t>(data.size(), 8 + 2 * 22050 * 4)));
}

bytes wide_wav(const bytes& wav, int bytes_per_sample, int channels, bool extensible)
{
    const bytes format =
        extensible ? extensible_fmt(channels, 8 * bytes_per_sample, 1)
                   : plain_fmt(channels, 8 * bytes_per_sample, static_cast<Uint32>(channels * bytes_per_sample));
    return riff_wave({format, chunk("data", widened(first_samples(wav), bytes_per_sample, channels))});
}

const char* name_of(spoil s)
{
    switch (s) {
    case spoil::missing: return "missing";
    case spoil::empty: return "empty";
    case spoil::random_bytes: return "random_bytes";
    case spoil::third: return "cut_to_a_third";
    case spoil::bmp_bad_depth: return "header_with_13_bits_per_pixel";
    case spoil::bmp_huge_size: return "header_with_a_huge_size";
    case spoil::bmp_header_size: return "header_with_a_wrong_header_length";
    case spoil::bmp_pixels_past_end: return "header_with_pixels_past_the_end";
    case spoil::bmp_photo_with_the_ball: return "BMP_of_6000x4000_with_the_ball";
    case spoil::bmp_past_the_byte_limit: return "BMP_file_a_byte_too_long";
    case spoil::bmp_rle8: return "RLE8_BMP";
    case spoil::bmp_rle4: return "RLE4_BMP";
    case spoil::bmp_rle_runs_to_the_bound: return "RLE_runs_drawing_to_the_bound";
    case spoil::bmp_rle_runs_past_the_bound: return "RLE_runs_drawing_past_the_bound";
    case spoil::jpeg_scan_headers_reading_on: return "JPEG_of_100000_empty_scan_headers";
    case spoil::jpeg_huge_frame_of_scan_headers: return "JPEG_of_65535x65535_and_scan_headers";
    case spoil::jpeg_scans_after_a_stuffed_zero: return "JPEG_scans_after_a_stuffed_zero";
    case spoil::jpeg_without_its_end: return "JPEG_without_its_end";
    case spoil::font_woff2_past_freetype: return "WOFF2_unpacking_to_31_MB";
    case spoil::font_composite_chain: return "composite_glyphs_17000_deep";
    case spoil::font_composites_to_the_depth_bound: return "composite_glyphs_as_deep_as_the_bound";
    case spoil::font_composites_past_the_depth_bound: return "composite_glyphs_a_level_deeper";
    case spoil::font_composite_of_the_most_glyphs: return "composite_glyphs_of_the_most_glyphs";
    case spoil::font_composite_of_a_glyph_more: return "composite_glyphs_of_a_glyph_more";
    case spoil::font_cff: return "OpenType_CFF";
    case spoil::font_cff_subroutine_bomb: return "CFF_subroutines_calling_16_times_10_deep";
    case spoil::font_type1_subroutine_bomb: return "Type_1_subroutines_calling_16_times_10_deep";
    case spoil::font_type1_segment_past_the_end: return "Type_1_segment_claiming_past_the_end";
    case spoil::wav_fmt_past_the_end: return "fmt_chunk_claiming_1677721616_bytes";
    case spoil::wav_float: return "float_samples";
    case spoil::wav_junk_first: return "JUNK_chunk_before_fmt";
    case spoil::wav_list_first: return "LIST_chunk_before_fmt";
    case spoil::wav_data_past_end: return "data_length_past_the_end";
    case spoil::wav_no_data: return "no_data_chunk";
    case spoil::wav_huge_data: return "data_length_of_4_GB";
    case spoil::wav_list_past_end: return "LIST_chunk_after_fmt_past_the_end";
    case spoil::wav_odd_list_padded: return "odd_LIST_chunk_padded";
    case spoil::wav_odd_chunk_padded: return "odd_chunk_padded_before_data";
    case spoil::wav_odd_chunk_unpadded: return "odd_chunk_unpadded_before_data";
    case spoil::wav_extensible_pcm: return "extensible_16_bit_PCM";
    case spoil::wav_24_bit_6_channels: return "extensible_24_bit_6_channels";
    case spoil::wav_32_bit: return "32_bit_PCM";
    case spoil::wav_extensible_float: return "extensible_float";
    case spoil::wav_fmt_of_4_bytes: return "fmt_chunk_of_4_bytes";
    case spoil::wav_nonsense_format: return "24_bit_samples_in_2_bytes";
    case spoil::wav_million_empty_chunks: return "a_million_empty_chunks";
    case spoil::wav_300_mb_list_first: return "300_MB_LIST_chunk_before_fmt";
    case spoil::gif_zero_width: return "GIF_0_pixels_wide";
    case spoil::xpm_undefined_pixel: return "XPM_with_an_undefined_pixel";
    case spoil::png_huge_gama: return "PNG_with_a_64_KB_gAMA_chunk";
    case spoil::jpeg_16000_square: return "JPEG_claiming_16000x16000";
    case spoil::jpeg_of_100_scans: return "JPEG_of_100_scans";
    case spoil::jpeg_of_a_million_tiny_scans: return "JPEG_of_8x8_in_a_million_scans";
    case spoil::jpeg_with_100000_scans: return "JPEG_with_100000_scans";
    case spoil::jpeg_photo_progressive: return "progressive_JPEG_of_24_megapixels";
    case spoil::jpeg_photo_baseline: return "baseline_JPEG_of_24_megapixels";
    case spoil::jpeg_cmyk: return "CMYK_JPEG";
    case spoil::jpeg_cmyk_photo_progressive: return "progressive_CMYK_JPEG_of_24_megapixels";
    case spoil::jpeg_at_the_work_limit: return "JPEG_of_the_most_work";
    case spoil::jpeg_past_the_work_limit: return "JPEG_of_a_scan_more_work";
    case spoil::jpeg_100_full_scans: return "JPEG_of_100_full_scans";
    case spoil::jpeg_scan_past_2_gb: return "JPEG_scan_past_2_GB";
    case spoil::jpeg_wider_than_sdl: return "JPEG_of_16384x8";
    case spoil::font_em_of_16: return "em_of_16_units";
    case spoil::font_huge_kerning: return "kerning_of_32767_units";
    case spoil::font_kerning_back: return "kerning_of_minus_1000_units";
    case spoil::font_woff: return "WOFF";
    case spoil::font_woff2: return "WOFF2";
    case spoil::font_type1: return "Type_1";
    case spoil::font_woff_bomb: return "WOFF_unpacking_to_320_MB";
    case spoil::font_past_the_size_limit: return "font_file_of_33_MB";
    case spoil::named_pipe: return "named_pipe";
    case spoil::directory: return "directory";
    case spoil::link_to_the_good_file: return "link_to_the_good_file";
    case spoil::link_to_dev_zero: return "link_to_dev_zero";
    }
    return "?";
}

// Spoils one file of a game folder copy in place.
void apply(spoil s, const fs::path& file)
{
    bytes b = read_file(file);
    switch (s) {
    case spoil::missing: fs::remove(file); return;
    case spoil::named_pipe:
        fs::remove(file);
        if (mkfifo(file.c_str(), 0600) != 0)
            ADD_FAILURE() << "mkfifo failed";
        return;
    case spoil::directory:
        fs::remove(file);
        fs::create_directory(file);
        return;
    case spoil::link_to_the_good_file:
        fs::remove(file);
        fs::create_symlink(good(file.filename().c_str()), file);
        return;
    case spoil::link_to_dev_zero:
        fs::remove(file);
        fs::create_symlink("/dev/zero", file);
        return;
    case spoil::gif_zero_width: b = gif_zero_width(); break;
    case spoil::xpm_undefined_pixel: b = xpm_undefined_pixel(); break;
    case spoil::png_huge_gama: b = png_huge_gama(); break;
    case spoil::jpeg_16000_square: b = jpeg_claiming(16000, 16000); break;
    case spoil::jpeg_of_100_scans: b = jpeg_of_scans(100, 2048); break;
    case spoil::jpeg_of_a_million_tiny_scans: b = jpeg_of_scans(1000000, 8); break;
    case spoil::jpeg_with_100000_scans: b = jpeg_of_scans(100000, 2048); break;
    case spoil::jpeg_photo_progressive:
        b = make_jpeg({6000, 4000, {0x11, 0x11, 0x11}, true, default_progression(3)});
        break;
    case spoil::jpeg_photo_baseline:
        b = make_jpeg({6000, 4000, {0x22, 0x11, 0x11}, false, one_sequential_scan(3)});
        break;
    case spoil::jpeg_cmyk:
        b = make_jpeg({640, 480, {0x11, 0x11, 0x11, 0x11}, false, one_sequential_scan(4)});
        break;
    case spoil::jpeg_cmyk_photo_progressive:
        b = make_jpeg({6000, 4000, {0x11, 0x11, 0x11, 0x11}, true, default_progression(4)});
        break;
    case spoil::jpeg_at_the_work_limit: b = jpeg_at_the_work_limit(false); break;
    case spoil::jpeg_past_the_work_limit: b = jpeg_at_the_work_limit(true); break;
    case spoil::jpeg_100_full_scans: b = jpeg_100_full_scans(); break;
    case spoil::jpeg_scan_past_2_gb: jpeg_scan_past_2_gb(file); return;
    // SDL makes no surface 16384 pixels wide, and SDL_image says it is out
    // of memory.
    case spoil::jpeg_wider_than_sdl: b = make_jpeg({16384, 8, {0x11}, false, one_sequential_scan(1)}); break;
    case spoil::bmp_photo_with_the_ball: bmp_photo_with_the_ball(file); return;
    // The good ball, and a hole after it.
    case spoil::bmp_past_the_byte_limit: write_sparse(file, b, BMP_BYTE_LIMIT, {0}); return;
    case spoil::font_em_of_16: b = with_em_of_16(b); break;
    case spoil::font_huge_kerning: b = with_huge_kerning(b); break;
    case spoil::font_kerning_back: b = with_huge_kerning(b, -1000); break;
    case spoil::bmp_rle8: b = bmp_rle(true, rle_rows(0)); break;
    case spoil::bmp_rle4: b = bmp_rle(false, rle_rows(0, 0x88)); break;
    // 16 rows and a run of 255 besides for each is all the codes may draw.
    case spoil::bmp_rle_runs_to_the_bound: b = bmp_rle(true, rle_rows(255)); break;
    case spoil::bmp_rle_runs_past_the_bound: b = bmp_rle(true, rle_rows(256)); break;
    case spoil::jpeg_scan_headers_reading_on: b = jpeg_of_scan_headers(64, 100000); break;
    case spoil::jpeg_huge_frame_of_scan_headers: b = jpeg_of_scan_headers(65535, 1000); break;
    case spoil::jpeg_scans_after_a_stuffed_zero: b = jpeg_scans_after_a_stuffed_zero(); break;
    case spoil::jpeg_without_its_end: b.resize(b.size() - 2); break;
    case spoil::font_woff2_past_freetype:
        b = woff2_of(b);
        for (int i = 0; i < 4; ++i)  // what its header says it unpacks to: 31 MB
            b[16 + i] = static_cast<unsigned char>((31u << 20) >> (24 - 8 * i));
        break;
    case spoil::font_composite_chain: b = with_composite_chain(b, 17000); break;
    // Every glyph a composite of the chain's first link, one level, and the
    // links below it.
    case spoil::font_composites_to_the_depth_bound: b = with_composite_chain(b, COMPOSITE_DEPTH_LIMIT - 1); break;
    case spoil::font_composites_past_the_depth_bound: b = with_composite_chain(b, COMPOSITE_DEPTH_LIMIT); break;
    // Itself and its components.
    case spoil::font_composite_of_the_most_glyphs: b = with_composite_fan(b, COMPOSITE_LOADS_LIMIT - 1); break;
    case spoil::font_composite_of_a_glyph_more: b = with_composite_fan(b, COMPOSITE_LOADS_LIMIT); break;
    case spoil::font_cff: b = cff_font(false); break;
    case spoil::font_cff_subroutine_bomb: b = cff_font(true); break;
    case spoil::font_type1_subroutine_bomb: b = type1_pfb(true); break;
    case spoil::font_type1_segment_past_the_end:
        b = type1_pfb();
        put_le32(b, 2, 0xE53701B9u);  // FreeType makes room for it before reading it
        break;
    case spoil::wav_fmt_past_the_end: {
        bytes w;
        append(w, "RIFF");
        append_le(w, 19, 4);
        append(w, "WAVEfmt ");
        append_le(w, 1677721616u, 4);
        w.insert(w.end(), {1, 0, 2});
        b = w;
        break;
    }
    case spoil::font_woff: b = woff_of(b); break;
    case spoil::font_woff2: b = woff2_of(b); break;
    case spoil::font_type1: b = type1_pfb(); break;
    case spoil::font_woff_bomb: b = woff_of(b, 320ULL << 20); break;
    case spoil::font_past_the_size_limit: write_sparse(file, b, (33LL << 20) - 1, {0}); return;
    case spoil::empty: b.clear(); break;
    case spoil::random_bytes: {
        // mt19937's sequence is fixed by the standard: the same bytes everywhere.
        std::mt19937 noise(20240613u);
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(noise());
        break;
    }
    case spoil::third: b.resize(b.size() / 3); break;
    // ball.bmp: a BITMAPFILEHEADER of 14 bytes, then a BITMAPINFOHEADER.
    case spoil::bmp_bad_depth: b[28] = 13; break;
    case spoil::bmp_huge_size:
        put_le32(b, 18, 0x7FFFFFFF);
        put_le32(b, 22, 0x7FFFFFFF);
        break;
    case spoil::bmp_header_size: put_le32(b, 14, 0xFFFFFF00u); break;
    case spoil::bmp_pixels_past_end: put_le32(b, 10, 0x7FFFFFF0); break;
    case spoil::wav_float: b = float_wav(); break;
    case spoil::wav_junk_first:
        b = riff_wave({chunk("JUNK", bytes(28, 0)), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    case spoil::wav_list_first: {
        bytes info;
        append(info, "INFO");
        bytes name;
        append(name, "orbi");
        append_le(name, 0, 4);
        bytes isft = chunk("ISFT", name);
        info.insert(info.end(), isft.begin(), isft.end());
        b = riff_wave({chunk("LIST", info), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    }
    case spoil::wav_data_past_end: {
        // The data chunk claims ten times the samples that follow it.
        const Uint32 real = static_cast<Uint32>(b.size() - 44);
        put_le32(b, 40, real * 10);
        break;
    }
    case spoil::wav_no_data: b = riff_wave({fmt_chunk_of(b)}); break;
    case spoil::wav_huge_data: put_le32(b, 40, 0xFFFFFFFFu); break;
    case spoil::wav_odd_list_padded:
        b = riff_wave({odd_chunk("LIST", true), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    case spoil::wav_odd_chunk_padded:
        b = riff_wave({fmt_chunk_of(b), odd_chunk("note", true), data_chunk_of(b)});
        break;
    case spoil::wav_odd_chunk_unpadded:
        b = riff_wave({fmt_chunk_of(b), odd_chunk("note", false), data_chunk_of(b)});
        break;
    case spoil::wav_extensible_pcm:
        b = riff_wave({extensible_fmt(2, 16, 1), chunk("data", first_samples(b))});
        break;
    case spoil::wav_24_bit_6_channels: b = wide_wav(b, 3, 6, true); break;
    case spoil::wav_32_bit: b = wide_wav(b, 4, 2, false); break;
    case spoil::wav_extensible_float:
        b = riff_wave({extensible_fmt(2, 32, 3), chunk("data", bytes(22050 * 8, 0))});
        break;
    case spoil::wav_fmt_of_4_bytes: {
        bytes fmt;
        append_le(fmt, 1, 2);
        append_le(fmt, 2, 2);
        b = riff_wave({chunk("fmt ", fmt), chunk("data", first_samples(b))});
        break;
    }
    case spoil::wav_nonsense_format: b = riff_wave({plain_fmt(2, 24, 4), chunk("data", first_samples(b))}); break;
    case spoil::wav_million_empty_chunks: {
        bytes empty;
        append(empty, "JUNK");
        append_le(empty, 0, 4);
        bytes chunks;
        chunks.reserve(empty.size() * 1000000);
        for (int i = 0; i < 1000000; ++i)
            chunks.insert(chunks.end(), empty.begin(), empty.end());
        b = riff_wave({fmt_chunk_of(b), chunks, chunk("data", first_samples(b))});
        break;
    }
    case spoil::wav_300_mb_list_first: {
        // The LIST chunk is a hole in the file; "fmt " and "data" follow it.
        constexpr Uint32 list = 300u << 20;
        const bytes rest = riff_wave({fmt_chunk_of(b), chunk("data", first_samples(b))});
        bytes head;
        append(head, "RIFF");
        append_le(head, static_cast<Uint32>(4 + 8 + list + rest.size() - 12), 4);
        append(head, "WAVELIST");
        append_le(head, list, 4);
        write_sparse(file, head, 20LL + list, bytes(rest.begin() + 12, rest.end()));
        return;
    }
    case spoil::wav_list_past_end: {
        // Claims nearly 2 GB, and the file ends: no "data" chunk follows.
        bytes list = chunk("LIST", bytes(64, 0));
        put_le32(list, 4, 0x7FFFFFFF);
        b = riff_wave({fmt_chunk_of(b), list});
        break;
    }
    }
    write_file(file, b);
}
