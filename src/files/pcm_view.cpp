// A WAV file's samples shown to the mixer as the plain PCM file it reads: a 44-byte header, then 8-bit or 16-bit samples.
#include "files/pcm_view.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "files/data_file.h"

namespace {

constexpr int HEADER_BYTES = 44;

struct pcm_view {
    SDL_RWops* file;
    pcm_layout layout;
    int shown_bytes;  // of a sample, as the mixer reads it: 1 or 2
    Sint64 size;      // of the whole view
    Sint64 pos = 0;
    unsigned char header[HEADER_BYTES];
    // Samples as stored, a block at a time; here rather than on the stack of
    // the mixer's thread, which may be small.
    unsigned char block[16 * 1024];
};

pcm_view* view_of(SDL_RWops* ops) { return static_cast<pcm_view*>(ops->hidden.unknown.data1); }

void put_le(unsigned char* at, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void write_header(pcm_view& v)
{
    unsigned char* h = v.header;
    const Uint32 block = static_cast<Uint32>(v.layout.channels * v.shown_bytes);
    std::memcpy(h, "RIFF", 4);
    put_le(h + 4, static_cast<Uint32>(v.size - 8), 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le(h + 16, 16, 4);
    put_le(h + 20, 1, 2);  // plain PCM
    put_le(h + 22, static_cast<Uint32>(v.layout.channels), 2);
    put_le(h + 24, v.layout.rate, 4);
    put_le(h + 28, v.layout.rate * block, 4);
    put_le(h + 32, block, 2);
    put_le(h + 34, static_cast<Uint32>(8 * v.shown_bytes), 2);
    std::memcpy(h + 36, "data", 4);
    put_le(h + 40, static_cast<Uint32>(v.size - HEADER_BYTES), 4);
}

// Reads up to size bytes of the samples as shown, from offset at among them.
std::size_t read_samples(pcm_view& v, Sint64 at, unsigned char* into, std::size_t size)
{
    const int stored = v.layout.sample_bytes, shown = v.shown_bytes;
    if (stored == shown)
        return read_at(v.file, v.layout.data_at + at, into, size);
    // Each stored sample gives its top bytes.
    unsigned char* const block = v.block;
    std::size_t got = 0;
    while (got < size) {
        const Sint64 first = (at + static_cast<Sint64>(got)) / shown;
        const std::size_t skip = static_cast<std::size_t>((at + static_cast<Sint64>(got)) % shown);
        const std::size_t samples =
            std::min((skip + size - got + shown - 1) / shown, sizeof v.block / static_cast<std::size_t>(stored));
        const std::size_t read =
            read_at(v.file, v.layout.data_at + first * stored, block, samples * static_cast<std::size_t>(stored)) /
            static_cast<std::size_t>(stored);
        if (read == 0)
            break;
        for (std::size_t s = 0; s < read && got < size; ++s)
            for (std::size_t b = s == 0 ? skip : 0; b < static_cast<std::size_t>(shown) && got < size; ++b)
                into[got++] =
                    block[s * static_cast<std::size_t>(stored) + static_cast<std::size_t>(stored - shown) + b];
        if (read < samples)
            break;
    }
    return got;
}

int SDLCALL view_seek(SDL_RWops* ops, int offset, int whence)
{
    pcm_view* v = view_of(ops);
    return seek_within(v->pos, v->size, offset, whence);
}

int SDLCALL view_read(SDL_RWops* ops, void* ptr, int size, int maxnum)
{
    pcm_view* v = view_of(ops);
    if (size <= 0 || maxnum <= 0 || v->pos >= v->size)
        return 0;
    unsigned char* into = static_cast<unsigned char*>(ptr);
    const std::size_t want =
        static_cast<std::size_t>(std::min<Sint64>(static_cast<Sint64>(size) * maxnum, v->size - v->pos));
    std::size_t got = 0;
    if (v->pos < HEADER_BYTES) {
        got = std::min(want, static_cast<std::size_t>(HEADER_BYTES - v->pos));
        std::memcpy(into, v->header + v->pos, got);
    }
    if (got < want) {
        const std::size_t samples = want - got;
        const std::size_t read =
            read_samples(*v, v->pos + static_cast<Sint64>(got) - HEADER_BYTES, into + got, samples);
        // A file cut short since it was opened plays silence where its
        // samples went: the mixer reads what the view's size promised, in
        // pieces it does not check.
        std::memset(into + got + read, v->shown_bytes == 1 ? 0x80 : 0, samples - read);
        got = want;
    }
    v->pos += static_cast<Sint64>(got);
    return static_cast<int>(got / static_cast<std::size_t>(size));
}

int SDLCALL view_close(SDL_RWops* ops)
{
    pcm_view* v = view_of(ops);
    SDL_RWclose(v->file);
    delete v;
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

extern "C" SDL_RWops* open_pcm_view(SDL_RWops* file, const pcm_layout* layout)
{
    pcm_view* v = new pcm_view;
    v->file = file;
    v->layout = *layout;
    v->shown_bytes = layout->sample_bytes == 1 ? 1 : 2;
    const Sint64 frame = static_cast<Sint64>(layout->channels) * v->shown_bytes;
    const Sint64 frames = std::min(layout->frames, (INT_MAX - HEADER_BYTES) / frame);
    v->size = HEADER_BYTES + frames * frame;
    write_header(*v);
    SDL_RWops* ops = make_reader(v, view_seek, view_read, view_close);
    if (ops == nullptr)
        delete v;
    return ops;
}
