// The one way in for the files the game reads from outside: regular files only, of the kind their name says.
#pragma once

#include <cstddef>
#include <string>

#include "SDL.h"

// What a data file must hold, told by its first bytes.
enum class data_kind { bmp_picture, jpeg_picture, font, wav_music };

// Opens filename (a bare name, in the working directory; links are followed)
// for reading, without blocking on a named pipe, and hands it over at its
// first byte as an SDL_RWops that closes the file when it is closed. Anything
// that is not a regular file, or whose first bytes are not of the kind, is
// refused: null, after one warning that names the file and says what it is.
// It is read no further than the size it had when it was opened, whatever it
// grows to later. The file is read with 64-bit offsets; a library, whose SDL_RWops offsets are
// an int, can go no further than 2 GB into it.
// C linkage lets the test harness log which loader gets which file.
extern "C" SDL_RWops* open_data_file(const char* filename, data_kind kind);

// As open_data_file, but reads the whole file at once and hands over its
// bytes, which stay as they were read whatever later happens to the file, and
// are freed when the SDL_RWops is closed. A file of more than most_bytes is
// refused, after one warning.
extern "C" SDL_RWops* read_data_file(const char* filename, data_kind kind, Sint64 most_bytes);

// Watches what a library reads of a file handed over by open_data_file.
class read_watch {
public:
    virtual ~read_watch() = default;
    // The size bytes at offset at that a library is about to get: how many
    // of them it may have. Fewer than size ends the file there, for that read
    // and every later one.
    virtual std::size_t allow(Sint64 at, const unsigned char* bytes, std::size_t size) = 0;
};
// Has watch see every read a library makes of file (a file handed over by
// open_data_file) until the file is closed; null stops the watching.
void watch_reads(SDL_RWops* file, read_watch* watch);

// The size in bytes of a file handed over by open_data_file or read_data_file
// (-1 for any other SDL_RWops).
Sint64 size_of(SDL_RWops* file);

// Reads up to size bytes at offset at of a file handed over by open_data_file
// or read_data_file into into, and returns how many it got. Where the file is
// read next is left as it was.
std::size_t read_at(SDL_RWops* file, Sint64 at, unsigned char* into, std::size_t size);

// An SDL_RWops that reads through the given functions from state, and
// refuses to write; null when SDL cannot make one. For the views of data
// files that other files hand to a library.
SDL_RWops* make_reader(void* state, int(SDLCALL* seek)(SDL_RWops*, int, int),
                       int(SDLCALL* read)(SDL_RWops*, void*, int, int), int(SDLCALL* close)(SDL_RWops*));
// Moves pos as an SDL_RWops seeks, in size bytes; returns the new place. A
// library keeps offsets in an int: a place before the start or past 2 GB is
// refused (-1, pos unchanged) rather than wrapped round.
int seek_within(Sint64& pos, Sint64 size, int offset, int whence);

// bytes in MB, rounded up: a refused figure is more than its bound.
std::string megabytes(Sint64 bytes);

// The little-endian numbers at p, as RIFF, BMP and WOFF headers store them.
inline Uint32 le32(const unsigned char* p)
{
    return p[0] | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}
inline unsigned le16(const unsigned char* p) { return p[0] | unsigned(p[1]) << 8; }
// The big-endian ones, as JPEG and WOFF headers store them.
inline unsigned be16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
inline Uint32 be32(const unsigned char* p)
{
    return Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
}
