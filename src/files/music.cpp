// Loading a piece of music, with a warning on stderr when it cannot be played.
#include "files/music.h"

#include <cstring>
#include <string>

#include "files/data_file.h"
#include "files/pcm_view.h"
#include "platform/report.h"

namespace {

bool is_chunk_id(const unsigned char* id)
{
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7E)
            return false;
    return true;
}

// What the mixer is told a sample format is called, for the warning.
std::string format_name(unsigned tag)
{
    switch (tag) {
    case 0x0002: return "as MS ADPCM";
    case 0x0003: return "as floating-point numbers";
    case 0x0006: return "as A-law";
    case 0x0007: return "as mu-law";
    case 0x0011: return "as IMA ADPCM";
    case 0x0055: return "as MP3";
    default: return "in format " + std::to_string(tag);
    }
}

// The sub-format of WAVE_FORMAT_EXTENSIBLE names its format by a GUID whose
// last 14 bytes are these; the first two are the format's own tag.
constexpr unsigned char SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads the "fmt " chunk of the given length at at into layout: "" when its
// samples are PCM the game can play, otherwise why not.
std::string read_format(SDL_RWops* file, Sint64 at, Uint32 length, pcm_layout& layout)
{
    unsigned char f[40] = {};
    if (length < 16)
        return "its \"fmt \" chunk is " + std::to_string(length) +
               " bytes, too short to say how its samples are stored";
    const std::size_t got = read_at(file, at, f, length < 40 ? length : 40);
    if (got < 16)
        return "its \"fmt \" chunk claims " + std::to_string(length) + " bytes, and the file ends " +
               std::to_string(got) + " bytes into it";
    unsigned tag = le16(f);
    if (tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE, as sox writes wide or many-channel samples
        if (length < 40 || std::memcmp(f + 26, SUBFORMAT_TAIL, sizeof SUBFORMAT_TAIL) != 0)
            return "its samples are stored in a format the game does not know";
        tag = le16(f + 24);
    }
    if (tag != 1)
        return "its samples are stored " + format_name(tag) + "; the game plays only PCM samples";
    layout.channels = static_cast<int>(le16(f + 2));
    layout.rate = le32(f + 4);
    const unsigned block = le16(f + 12), bits = le16(f + 14);
    if (layout.channels < 1 || layout.channels > WAV_CHANNEL_LIMIT)
        return "it has " + std::to_string(layout.channels) + " channels; the game plays 1 to " +
               std::to_string(WAV_CHANNEL_LIMIT);
    if (layout.rate < WAV_RATE_LOWEST || layout.rate > WAV_RATE_HIGHEST)
        return "it plays " + std::to_string(layout.rate) + " samples a second; the game plays " +
               std::to_string(WAV_RATE_LOWEST) + " to " + std::to_string(WAV_RATE_HIGHEST);
    layout.sample_bytes = static_cast<int>(block) / layout.channels;
    if (block % static_cast<unsigned>(layout.channels) != 0 || layout.sample_bytes < 1 ||
        layout.sample_bytes > 4 || bits == 0 || bits > 8u * static_cast<unsigned>(layout.sample_bytes) ||
        bits <= 8u * static_cast<unsigned>(layout.sample_bytes - 1))
        return "its \"fmt \" chunk gives " + std::to_string(bits) + "-bit samples in blocks of " +
               std::to_string(block) + " bytes for " + std::to_string(layout.channels) +
               " channels, which does not add up";
    return "";
}

// Where the next chunk starts after one of the given length at at. RIFF pads
// a chunk of odd length with a zero byte; some writers leave it out, so a
// byte there that is not 0 but starts a chunk is taken as the next chunk.
Sint64 next_chunk(SDL_RWops* file, Sint64 at, Uint32 length)
{
    const Sint64 next = at + 8 + length;
    if (length % 2 == 0)
        return next;
    unsigned char id[4];
    if (read_at(file, next, id, sizeof id) == sizeof id && id[0] != 0 && is_chunk_id(id))
        return next;
    return next + 1;
}

// Walks the chunks of a RIFF WAVE file (data_file checked its first bytes) to
// its "fmt " and "data" chunks and reads where its samples are and how they
// are stored: "" when the game can play them, otherwise why not. A "data"
// chunk that claims more than the file holds has the samples that are there.
std::string read_layout(SDL_RWops* file, pcm_layout& layout)
{
    Sint64 at = 12;  // after "RIFF", its size and "WAVE"
    bool format_read = false;
    unsigned char chunk[8];
    for (int chunks = 0; read_at(file, at, chunk, sizeof chunk) == sizeof chunk; ++chunks) {
        const Uint32 length = le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format_read)
                return "its \"data\" chunk comes before its \"fmt \" chunk";
            layout.data_at = at + 8;
            const Sint64 there = size_of(file) - layout.data_at;
            const Sint64 bytes = length < there ? length : there;
            layout.frames = bytes > 0 ? bytes / (layout.channels * layout.sample_bytes) : 0;
            return "";
        }
        if (chunks == WAV_CHUNK_LIMIT)
            return "it has more than " + std::to_string(WAV_CHUNK_LIMIT) + " chunks before its samples";
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format_read) {
            const std::string fault = read_format(file, at + 8, length, layout);
            if (!fault.empty())
                return fault;
            format_read = true;
        }
        at = next_chunk(file, at, length);
    }
    return "it ends before its \"data\" chunk";
}

}  // namespace

SDL_RWops* open_music_file(const char* filename)
{
    SDL_RWops* file = open_data_file(filename, data_kind::wav_music);
    if (file == nullptr)
        return nullptr;
    pcm_layout layout;
    const std::string fault = read_layout(file, layout);
    if (!fault.empty()) {
        warn_cannot_load(filename, fault.c_str());
        SDL_RWclose(file);
        return nullptr;
    }
    SDL_RWops* plain = open_pcm_view(file, &layout);
    if (plain == nullptr) {
        warn_cannot_load(filename, SDL_GetError());
        SDL_RWclose(file);
    }
    return plain;
}

Mix_Music* load_music(const char* filename)
{
    SDL_RWops* plain = open_music_file(filename);
    if (plain == nullptr)
        return nullptr;
    // The music streams from the file while it plays: the mixer closes it
    // when the music is freed, or at once when it cannot take it.
    Mix_Music* music = Mix_LoadMUSType_RW(plain, MUS_WAV, 1);
    if (music == nullptr)
        warn_cannot_load(filename, Mix_GetError());
    return music;
}
