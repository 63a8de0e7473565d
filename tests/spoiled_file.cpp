// How the bad-data tests spoil a data file: the ways, and the small files of other formats they write.
#include "spoiled_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "SDL.h"

#include "picture_file.h"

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
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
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
    append_le(fmt, 3, 2);              // WAVE_FORMAT_IEEE_FLOAT
    append_le(fmt, 2, 2);              // stereo
    append_le(fmt, 22050, 4);          // rate
    append_le(fmt, 22050 * 8, 4);      // bytes a second
    append_le(fmt, 8, 2);              // block align
    append_le(fmt, 32, 2);             // bits
    bytes samples(22050 * 8 / 2, 0);   // half a second of silence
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
    b.push_back(0x2C);   // the image: at (0, 0), 0x1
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

// A grey 2048x2048 progressive JPEG whose first scan of the pixels' mean
// values is followed by scans that refine them by a bit, again and again.
// The decoder goes over every pixel in each scan: 100000 of them, in 1.1 MB,
// take about 50 s.
bytes jpeg_of_scans(int scans)
{
    bytes b = {0xFF, 0xD8};
    const auto add = [&b](const bytes& part) { b.insert(b.end(), part.begin(), part.end()); };
    bytes table = {0};
    table.insert(table.end(), 64, 1);
    add(jpeg_segment(0xDB, table));
    bytes frame = {8};
    append_be(frame, PICTURE_SIDE_LIMIT, 2);
    append_be(frame, PICTURE_SIDE_LIMIT, 2);
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    add(jpeg_segment(0xC2, frame));
    bytes codes = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};  // the usual DC code table
    for (unsigned char v = 0; v < 12; ++v)
        codes.push_back(v);
    add(jpeg_segment(0xC4, codes));
    add(jpeg_segment(0xDA, {1, 1, 0, 0, 0, 0x01}));  // the mean values, but for their last bit
    b.push_back(0);
    for (int i = 1; i < scans; ++i) {
        add(jpeg_segment(0xDA, {1, 1, 0, 0, 0, 0x10}));  // their last bit, once more
        b.push_back(0);
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

}  // namespace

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
    case spoil::wav_float: return "float_samples";
    case spoil::wav_junk_first: return "JUNK_chunk_before_fmt";
    case spoil::wav_list_first: return "LIST_chunk_before_fmt";
    case spoil::wav_data_past_end: return "data_length_past_the_end";
    case spoil::wav_no_data: return "no_data_chunk";
    case spoil::wav_huge_data: return "data_length_of_4_GB";
    case spoil::wav_list_past_end: return "LIST_chunk_after_fmt_past_the_end";
    case spoil::gif_zero_width: return "GIF_0_pixels_wide";
    case spoil::xpm_undefined_pixel: return "XPM_with_an_undefined_pixel";
    case spoil::png_huge_gama: return "PNG_with_a_64_KB_gAMA_chunk";
    case spoil::jpeg_16000_square: return "JPEG_claiming_16000x16000";
    case spoil::jpeg_at_the_size_limit: return "JPEG_claiming_the_largest_size";
    case spoil::jpeg_past_the_size_limit: return "JPEG_claiming_a_pixel_more";
    case spoil::jpeg_at_the_scan_limit: return "JPEG_with_the_most_scans";
    case spoil::jpeg_with_100000_scans: return "JPEG_with_100000_scans";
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
    case spoil::jpeg_at_the_size_limit:
        b = jpeg_claiming(PICTURE_SIDE_LIMIT, PICTURE_SIDE_LIMIT);
        break;
    case spoil::jpeg_past_the_size_limit:
        b = jpeg_claiming(PICTURE_SIDE_LIMIT + 1, PICTURE_SIDE_LIMIT);
        break;
    case spoil::jpeg_at_the_scan_limit: b = jpeg_of_scans(JPEG_SCAN_LIMIT); break;
    case spoil::jpeg_with_100000_scans: b = jpeg_of_scans(100000); break;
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

