// Loading a piece of music, with a warning on stderr when it cannot be played.
#include "music.h"

#include <cstdio>
#include <cstring>

#include "report.h"

namespace {

// SDL_mixer 1.2's WAV loader frees its buffers twice, and aborts the process,
// when a chunk comes before "fmt "; such a file is refused before the mixer
// sees it. Files that are not RIFF WAVE are left to the mixer to judge.
bool mixer_can_take(const char* filename)
{
    std::FILE* file = std::fopen(filename, "rb");
    if (file == nullptr)
        return true;  // the mixer reports the missing file itself
    unsigned char head[16];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return true;
    return got == sizeof head && std::memcmp(head + 12, "fmt ", 4) == 0;
}

}  // namespace

Mix_Music* load_music(const char* filename)
{
    if (!mixer_can_take(filename)) {
        warn_cannot_load(filename, "its first chunk is not \"fmt \", which the mixer cannot take");
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(filename);
    if (music == nullptr)
        warn_cannot_load(filename, Mix_GetError());
    return music;
}
