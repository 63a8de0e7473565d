// The one way in for the files the game reads from outside: regular files only, of the kind their name says.
#pragma once

#include <cstddef>

#include "SDL.h"

// What a data file must hold, told by its first bytes.
enum class data_kind { bmp_picture, jpeg_picture, font, wav_music };

// Opens filename (a bare name, in the working directory; links are followed)
// for reading, without blocking on a named pipe, and hands it over at its
// first byte as an SDL_RWops that closes the file when it is closed. Anything
// that is not a regular file, or whose first bytes are not of the kind, is
// refused: null, after one warning that names the file and says what it is.
// C linkage lets the test harness log which loader gets which file.
extern "C" SDL_RWops* open_data_file(const char* filename, data_kind kind);

// Reads up to size bytes at offset at of file into into and returns how many
// it got; the file is left at its first byte.
std::size_t read_at(SDL_RWops* file, long at, unsigned char* into, std::size_t size);

// The little-endian 32-bit number at p, as RIFF and BMP headers store them.
inline Uint32 le32(const unsigned char* p)
{
    return p[0] | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
