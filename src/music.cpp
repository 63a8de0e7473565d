// Loading a piece of music, with a warning on stderr when it cannot be played.
#include "music.h"

#include <cctype>
#include <cstring>
#include <string>

#include "data_file.h"
#include "report.h"

namespace {

std::string chunk_name(const unsigned char* id)
{
    std::string name = "\"";
    for (int i = 0; i < 4; ++i)
        name += std::isprint(id[i]) ? static_cast<char>(id[i]) : '?';
    return name + "\"";
}

// SDL_mixer 1.2's WAV loader walks the chunks of a RIFF WAVE file without
// checking them against the file, and some layouts bring the whole game down:
// a chunk other than "LIST" or "fact" before "fmt " makes it free its buffers
// twice and abort the process, a "data" length of 2 GB or more (which it
// takes for a negative number) can do the same, and a file that ends before
// its "data" chunk makes it seek on past the end for ever. Such files are
// refused before the mixer sees them, with the reason; "" means the mixer may
// judge the file. The walk skips chunks as the mixer does, without the pad
// byte after odd lengths. The file is a RIFF WAVE one: data_file checked its
// first bytes.
std::string mixer_fault(SDL_RWops* file)
{
    long at = 12;  // after "RIFF", its size and "WAVE"
    bool fmt_seen = false;
    unsigned char chunk[8];
    while (read_at(file, at, chunk, sizeof chunk) == sizeof chunk) {
        const Uint32 length = le32(chunk + 4);
        if (fmt_seen && std::memcmp(chunk, "data", 4) == 0) {
            // Its samples may stop short of the length: the mixer plays what
            // is there.
            return length < 0x80000000u ? "" : "its \"data\" chunk claims 2 GB or more";
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt_seen = true;
        } else if (!fmt_seen && std::memcmp(chunk, "LIST", 4) != 0 &&
                   std::memcmp(chunk, "fact", 4) != 0) {
            return "a " + chunk_name(chunk) +
                   " chunk comes before \"fmt \", which the mixer cannot take";
        }
        at += 8 + static_cast<long>(length);
    }
    return "it ends before its \"data\" chunk";
}

}  // namespace

Mix_Music* load_music(const char* filename)
{
    SDL_RWops* file = open_data_file(filename, data_kind::wav_music);
    if (file == nullptr)
        return nullptr;
    const std::string fault = mixer_fault(file);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        SDL_RWclose(file);
        return nullptr;
    }
    // The music streams from the file while it plays: the mixer closes it
    // when the music is freed, or at once when it cannot take it.
    Mix_Music* music = Mix_LoadMUSType_RW(file, MUS_WAV, 1);
    if (music == nullptr)
        warn_cannot_load(filename, Mix_GetError());
    return music;
}
