// How the bad-data tests spoil a data file: the ways, the good files they start from, and reading a file whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

using bytes = std::vector<unsigned char>;

// The ways one data file is spoiled, from a file left out to small files of
// other formats that crash, hang or swamp the loaders those formats have.
enum class spoil {
    missing,
    empty,
    random_bytes,
    third,
    bmp_bad_depth,
    bmp_huge_size,
    bmp_header_size,
    bmp_pixels_past_end,
    bmp_photo_with_the_ball,
    bmp_past_the_byte_limit,
    bmp_rle8,
    bmp_rle4,
    bmp_rle_runs_to_the_bound,
    bmp_rle_runs_past_the_bound,
    wav_float,
    wav_junk_first,
    wav_list_first,
    wav_data_past_end,
    wav_no_data,
    wav_huge_data,
    wav_list_past_end,
    wav_odd_list_padded,
    wav_odd_chunk_padded,
    wav_odd_chunk_unpadded,
    wav_extensible_pcm,
    wav_24_bit_6_channels,
    wav_32_bit,
    wav_extensible_float,
    wav_fmt_of_4_bytes,
    wav_nonsense_format,
    wav_million_empty_chunks,
    wav_300_mb_list_first,
    wav_fmt_past_the_end,
    gif_zero_width,
    xpm_undefined_pixel,
    png_huge_gama,
    jpeg_16000_square,
    jpeg_of_100_scans,
    jpeg_of_a_million_tiny_scans,
    jpeg_with_100000_scans,
    jpeg_photo_progressive,
    jpeg_photo_baseline,
    jpeg_cmyk,
    jpeg_cmyk_photo_progressive,
    jpeg_at_the_work_limit,
    jpeg_past_the_work_limit,
    jpeg_100_full_scans,
    jpeg_scan_past_2_gb,
    jpeg_wider_than_sdl,
    jpeg_scan_headers_reading_on,
    jpeg_huge_frame_of_scan_headers,
    jpeg_scans_after_a_stuffed_zero,
    jpeg_without_its_end,
    font_em_of_16,
    font_huge_kerning,
    font_kerning_back,
    font_woff,
    font_woff2,
    font_type1,
    font_woff_bomb,
    font_past_the_size_limit,
    font_woff2_past_freetype,
    font_composite_chain,
    font_composites_to_the_depth_bound,
    font_composites_past_the_depth_bound,
    font_composite_of_the_most_glyphs,
    font_composite_of_a_glyph_more,
    font_cff,
    font_cff_subroutine_bomb,
    font_type1_subroutine_bomb,
    font_type1_segment_past_the_end,
    named_pipe,
    directory,
    link_to_the_good_file,
    link_to_dev_zero,
};

// The way's name, for the tests' names and output.
const char* name_of(spoil s);

// Spoils one file of a game folder copy in place (removing it, for missing).
void apply(spoil s, const std::filesystem::path& file);

// The good files, for looking at the picture while the game runs on spoiled
// copies of them.
std::string good(const char* name);

// The whole content of a file.
bytes read_file(const std::filesystem::path& path);
