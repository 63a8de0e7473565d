// Loading a piece of music, with a warning on stderr when it cannot be played.
#include "music.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "report.h"

namespace {

Uint32 le32(const unsigned char* p)
{
    return p[0] | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}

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
// byte after odd lengths. Files that are not RIFF WAVE are left to the mixer.
std::string mixer_fault(const char* filename)
{
    std::FILE* file = std::fopen(filename, "rb");
    if (file == nullptr)
        return "";  // the mixer reports the missing file itself
    unsigned char head[12];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    if (got < 4) {
        // Too short for the mixer's type tag: it fails, and leaks what it
        // allocated on the way.
        std::fclose(file);
        return got == 0 ? "it is empty" : "it is too short to be music";
    }
    if (got < sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        std::fclose(file);
        return "";
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    long at = sizeof head;
    bool fmt_seen = false;
    std::string fault = "it ends before its \"data\" chunk";
    unsigned char chunk[8];
    while (at + 8 <= size && std::fseek(file, at, SEEK_SET) == 0 &&
           std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk) {
        const Uint32 length = le32(chunk + 4);
        if (fmt_seen && std::memcmp(chunk, "data", 4) == 0) {
            // Its samples may stop short of the length: the mixer plays what
            // is there.
            fault = length < 0x80000000u ? "" : "its \"data\" chunk claims 2 GB or more";
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt_seen = true;
        } else if (!fmt_seen && std::memcmp(chunk, "LIST", 4) != 0 &&
                   std::memcmp(chunk, "fact", 4) != 0) {
            fault = "a " + chunk_name(chunk) +
                    " chunk comes before \"fmt \", which the mixer cannot take";
            break;
        }
        at += 8 + static_cast<long>(length);
    }
    std::fclose(file);
    return fault;
}

}  // namespace

Mix_Music* load_music(const char* filename)
{
    const std::string fault = mixer_fault(filename);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(filename);
    if (music == nullptr)
        warn_cannot_load(filename, Mix_GetError());
    return music;
}
