// How the bad-data tests spoil a data file: each way's name, and applying it to a file of a game folder copy.
#include "spoiled_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "SDL.h"

#include "file_bytes.h"
#include "files/composite_glyphs.h"
#include "files/picture_file.h"
#include "made_fonts.h"
#include "made_jpeg.h"
#include "made_pictures.h"
#include "made_wav.h"

namespace fs = std::filesystem;

// Turns a good data file into one chosen kind of bad one, inside a copy of the game folder. The
// file is read whole, a switch edits or replaces its bytes, and the result is written back to the
// same path. Kinds that are no ordinary file, or too large to hold in memory, are made on disk
// within the switch and leave early. Each kind also has a name for the tests to show.
std::string good(const char* name) { return std::string(ORBIDUO_GAME_DIR) + "/" + name; }

// A file that cannot be opened gives no bytes and no error, so the edits at fixed offsets in apply
// count on the good file being there.
bytes read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

void write_file(const fs::path& path, const bytes& content)
{
    // Truncating matters when the new content is shorter: no tail of the old file is left behind
    // it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

}  // namespace

// The soak test builds its case names from these, changing just the dots to underscores.
// GoogleTest wants letters, digits and underscores there, and no name twice, so keep to that in a
// new name.
const char* name_of(spoil s)
{
    // There is no default, so that a compiler warning for unhandled enumerators can point at a
    // kind without a name.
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
    // Read before the switch, as many kinds start from the good bytes. A case that breaks has its
    // bytes written at the end; a case that returns has already made the file. That return
    // matters: writing after it would wait for a reader on the named pipe, and would go through
    // the link into the good file itself. Call this once for a file, since reading a pipe left by
    // an earlier call would wait for a writer.
    bytes b = read_file(file);
    switch (s) {
    case spoil::missing: fs::remove(file); return;
    case spoil::named_pipe:
        // The name must be free first: mkfifo fails on one that exists, as making a link does
        // below.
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
        // The link keeps the file's own name, so it leads to the good file it stands in for.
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
    // The next three share a builder and differ in cost. A side of 2048 is 256 x 256 = 65536
    // blocks, so 100 scans visit about 6.5 million blocks and 100000 scans about 6.5 thousand
    // million; a side of 8 is one block, and a million scans visit a million.
    case spoil::jpeg_of_100_scans: b = jpeg_of_scans(100, 2048); break;
    case spoil::jpeg_of_a_million_tiny_scans: b = jpeg_of_scans(1000000, 8); break;
    case spoil::jpeg_with_100000_scans: b = jpeg_of_scans(100000, 2048); break;
    case spoil::jpeg_photo_progressive:
        // The number given to the scans' maker matches the count of component bytes before it:
        // three here, four for CMYK, one for grey.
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
    // This case and the next lie on either side of the limit: 63 x 4725000 + 31 x 75000 is
    // 300000000 exactly, and one scan more makes 300075000.
    case spoil::jpeg_at_the_work_limit: b = jpeg_at_the_work_limit(false); break;
    case spoil::jpeg_past_the_work_limit: b = jpeg_at_the_work_limit(true); break;
    case spoil::jpeg_100_full_scans: b = jpeg_100_full_scans(); break;
    // Writes the file itself, as a hole, so 2.1 GB are not held in memory here.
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
    // A byte holds two 4-bit pixels in RLE4, which a run takes in turn: 0x88 gives an even grey,
    // where the default 0x80 would give stripes of 8 and 0.
    case spoil::bmp_rle4: b = bmp_rle(false, rle_rows(0, 0x88)); break;
    // 16 rows and a run of 255 besides for each is all the codes may draw.
    case spoil::bmp_rle_runs_to_the_bound: b = bmp_rle(true, rle_rows(255)); break;
    // One pixel past the bound. A run's count is a single byte, so 256 pixels take more than one
    // run.
    case spoil::bmp_rle_runs_past_the_bound: b = bmp_rle(true, rle_rows(256)); break;
    case spoil::jpeg_scan_headers_reading_on: b = jpeg_of_scan_headers(64, 100000); break;
    // 65535 is the largest side the 16-bit fields of a JPEG frame header can hold.
    case spoil::jpeg_huge_frame_of_scan_headers: b = jpeg_of_scan_headers(65535, 1000); break;
    case spoil::jpeg_scans_after_a_stuffed_zero: b = jpeg_scans_after_a_stuffed_zero(); break;
    // A JPEG ends in a two-byte end marker; the picture's own data stays whole.
    case spoil::jpeg_without_its_end: b.resize(b.size() - 2); break;
    case spoil::font_woff2_past_freetype:
        // Packed first, because the size changed below is a field of the WOFF2 header and not of
        // the font inside.
        b = woff2_of(b);
        for (int i = 0; i < 4; ++i)  // what its header says it unpacks to: 31 MB
            b[16 + i] = static_cast<unsigned char>((31u << 20) >> (24 - 8 * i));
        break;
    case spoil::font_composite_chain: b = with_composite_chain(b, 17000); break;
    // Every glyph a composite of the chain's first link, one level, and the
    // links below it.
    case spoil::font_composites_to_the_depth_bound: b = with_composite_chain(b, COMPOSITE_DEPTH_LIMIT - 1); break;
    // One link more than the case above, so the depth is the limit plus one.
    case spoil::font_composites_past_the_depth_bound: b = with_composite_chain(b, COMPOSITE_DEPTH_LIMIT); break;
    // Itself and its components.
    case spoil::font_composite_of_the_most_glyphs: b = with_composite_fan(b, COMPOSITE_LOADS_LIMIT - 1); break;
    // As many components as the limit, and the glyph itself makes one load too many.
    case spoil::font_composite_of_a_glyph_more: b = with_composite_fan(b, COMPOSITE_LOADS_LIMIT); break;
    case spoil::font_cff: b = cff_font(false); break;
    case spoil::font_cff_subroutine_bomb: b = cff_font(true); break;
    case spoil::font_type1_subroutine_bomb: b = type1_pfb(true); break;
    case spoil::font_type1_segment_past_the_end:
        b = type1_pfb();
        // In a PFB file the segment's length follows a marker byte and a type byte, hence offset
        // 2. The value is about 3.8 GB.
        put_le32(b, 2, 0xE53701B9u);  // FreeType makes room for it before reading it
        break;
    case spoil::wav_fmt_past_the_end: {
        // Put together by hand, as chunk and riff_wave would write true lengths.
        bytes w;
        append(w, "RIFF");
        append_le(w, 19, 4);
        append(w, "WAVEfmt ");
        append_le(w, 1677721616u, 4);
        // Three bytes stand where the chunk claims 1677721616.
        w.insert(w.end(), {1, 0, 2});
        b = w;
        break;
    }
    case spoil::font_woff: b = woff_of(b); break;
    case spoil::font_woff2: b = woff2_of(b); break;
    case spoil::font_type1: b = type1_pfb(); break;
    case spoil::font_woff_bomb: b = woff_of(b, 320ULL << 20); break;
    // The last byte goes at offset 33 MB less one, which makes the file exactly 33 MB long. The
    // BMP past its byte limit has its last byte at the limit itself, and so is one byte longer
    // than it.
    case spoil::font_past_the_size_limit: write_sparse(file, b, (33LL << 20) - 1, {0}); return;
    // The file stays, with a length of 0, unlike the missing one.
    case spoil::empty: b.clear(); break;
    case spoil::random_bytes: {
        // mt19937's sequence is fixed by the standard: the same bytes everywhere.
        std::mt19937 noise(20240613u);
        // The length stays that of the good file; each byte is the low 8 bits of one draw.
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(noise());
        break;
    }
    // Rounds down: 100 bytes become 33. The lengths written in the header still speak of the whole
    // file.
    case spoil::third: b.resize(b.size() / 3); break;
    // ball.bmp: a BITMAPFILEHEADER of 14 bytes, then a BITMAPINFOHEADER.
    case spoil::bmp_bad_depth: b[28] = 13; break;
    case spoil::bmp_huge_size:
        // Width and height, 4 and 8 bytes into the second header. Each is the largest signed
        // 32-bit number, so their product does not fit in 32 bits.
        put_le32(b, 18, 0x7FFFFFFF);
        put_le32(b, 22, 0x7FFFFFFF);
        break;
    // The second header's own length, its first field. Read as a signed number it is -256.
    case spoil::bmp_header_size: put_le32(b, 14, 0xFFFFFF00u); break;
    // Where the pixels start, counted from the start of the file. It stays positive as a signed
    // 32-bit number, but adding 16 overflows it.
    case spoil::bmp_pixels_past_end: put_le32(b, 10, 0x7FFFFFF0); break;
    case spoil::wav_float: b = float_wav(); break;
    case spoil::wav_junk_first:
        // The JUNK chunk takes 8 + 28 bytes, so "fmt " moves from 12 to 48, and a reader going by
        // fixed offsets finds the wrong chunk.
        b = riff_wave({chunk("JUNK", bytes(28, 0)), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    case spoil::wav_list_first: {
        bytes info;
        append(info, "INFO");
        bytes name;
        append(name, "orbi");
        // Four zeros end the text and keep the body even, at 8 bytes, so no pad byte is due.
        append_le(name, 0, 4);
        bytes isft = chunk("ISFT", name);
        info.insert(info.end(), isft.begin(), isft.end());
        b = riff_wave({chunk("LIST", info), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    }
    case spoil::wav_data_past_end: {
        // The data chunk claims ten times the samples that follow it.
        const Uint32 real = static_cast<Uint32>(b.size() - 44);
        // Offset 40 is the data chunk's length: 12 bytes of RIFF header, 24 of "fmt " and 4 of id
        // come before it. The RIFF size at 4 keeps telling the truth.
        put_le32(b, 40, real * 10);
        break;
    }
    case spoil::wav_no_data: b = riff_wave({fmt_chunk_of(b)}); break;
    // The largest 32-bit length: adding anything to it in 32 bits wraps round to a small number.
    case spoil::wav_huge_data: put_le32(b, 40, 0xFFFFFFFFu); break;
    case spoil::wav_odd_list_padded:
        b = riff_wave({odd_chunk("LIST", true), fmt_chunk_of(b), data_chunk_of(b)});
        break;
    case spoil::wav_odd_chunk_padded:
        b = riff_wave({fmt_chunk_of(b), odd_chunk("note", true), data_chunk_of(b)});
        break;
    case spoil::wav_odd_chunk_unpadded:
        // Without the pad byte "data" starts at 12 + 24 + 13 = 49. A reader that skips a pad byte
        // after an odd length looks at 50 and misses the id by one; in the padded case 50 is
        // right.
        b = riff_wave({fmt_chunk_of(b), odd_chunk("note", false), data_chunk_of(b)});
        break;
    case spoil::wav_extensible_pcm:
        // The samples are the game's own 16-bit ones, so nothing but the format chunk differs from
        // a plain file.
        b = riff_wave({extensible_fmt(2, 16, 1), chunk("data", first_samples(b))});
        break;
    case spoil::wav_24_bit_6_channels: b = wide_wav(b, 3, 6, true); break;
    case spoil::wav_32_bit: b = wide_wav(b, 4, 2, false); break;
    case spoil::wav_extensible_float:
        // Sub-format 3 is float, and two channels of 4 bytes at 22050 Hz make this one second of
        // silence.
        b = riff_wave({extensible_fmt(2, 32, 3), chunk("data", bytes(22050 * 8, 0))});
        break;
    case spoil::wav_fmt_of_4_bytes: {
        bytes fmt;
        // The body stops after the format tag and the channel count, before the rate, which a
        // plain PCM chunk of 16 bytes goes on to give.
        append_le(fmt, 1, 2);
        append_le(fmt, 2, 2);
        b = riff_wave({chunk("fmt ", fmt), chunk("data", first_samples(b))});
        break;
    }
    // Two channels of 24 bits need 6 bytes a frame, but the block says 4.
    case spoil::wav_nonsense_format: b = riff_wave({plain_fmt(2, 24, 4), chunk("data", first_samples(b))}); break;
    case spoil::wav_million_empty_chunks: {
        bytes empty;
        append(empty, "JUNK");
        append_le(empty, 0, 4);
        bytes chunks;
        chunks.reserve(empty.size() * 1000000);
        for (int i = 0; i < 1000000; ++i)
            chunks.insert(chunks.end(), empty.begin(), empty.end());
        // The million chunks, 8 bytes each, go in as one string of 8 MB: riff_wave joins what it
        // is given without looking inside.
        b = riff_wave({fmt_chunk_of(b), chunks, chunk("data", first_samples(b))});
        break;
    }
    case spoil::wav_300_mb_list_first: {
        // The LIST chunk is a hole in the file; "fmt " and "data" follow it.
        constexpr Uint32 list = 300u << 20;
        // Built as a file of its own to get the two chunks joined; its 12-byte RIFF header is
        // dropped when it is written below.
        const bytes rest = riff_wave({fmt_chunk_of(b), chunk("data", first_samples(b))});
        bytes head;
        append(head, "RIFF");
        // "WAVE" is 4 bytes and the LIST chunk's id and length 8; then come the hole and the rest
        // without its own header.
        append_le(head, static_cast<Uint32>(4 + 8 + list + rest.size() - 12), 4);
        append(head, "WAVELIST");
        append_le(head, list, 4);
        // The head is 20 bytes long, so "fmt " starts right where the LIST chunk's claimed length
        // ends.
        write_sparse(file, head, 20LL + list, bytes(rest.begin() + 12, rest.end()));
        return;
    }
    case spoil::wav_list_past_end: {
        // Claims nearly 2 GB, and the file ends: no "data" chunk follows.
        bytes list = chunk("LIST", bytes(64, 0));
        // Offset 4 is within the chunk, not the file. It is changed before the chunks are joined,
        // so the RIFF size still matches the real file.
        put_le32(list, 4, 0x7FFFFFFF);
        b = riff_wave({fmt_chunk_of(b), list});
        break;
    }
    }
    write_file(file, b);
}
