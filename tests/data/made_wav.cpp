// WAV files made at test time from the game's own music: chunks in any order, other sample formats, and its first samples.
#include "made_wav.h"

#include <algorithm>

#include "file_bytes.h"

// Builds WAV files in memory from the inside out: a body becomes a chunk with its id and length,
// and finished chunks are joined behind a 12-byte RIFF header. The format chunks are made from
// numbers, while the samples are silence or are cut from a WAV file at fixed offsets, 12 for "fmt
// " and 36 for "data". No state is kept between calls.
bytes chunk(const std::string& id, const bytes& body)
{
    bytes c;
    append(c, id);
    // The length counts the body alone. An odd body gets no pad byte here; the caller adds it.
    append_le(c, static_cast<Uint32>(body.size()), 4);
    c.insert(c.end(), body.begin(), body.end());
    return c;
}

bytes riff_wave(const std::vector<bytes>& chunks)
{
    bytes w;
    append(w, "RIFF");
    append_le(w, 0, 4);
    append(w, "WAVE");
    for (const bytes& c : chunks)
        w.insert(w.end(), c.begin(), c.end());
    // The size was written as 0 to hold its place, and leaves out the 8 bytes of "RIFF" and
    // itself.
    put_le32(w, 4, static_cast<Uint32>(w.size() - 8));
    return w;
}

// 24 bytes: id, length and 16 of body.
bytes fmt_chunk_of(const bytes& wav) { return bytes(wav.begin() + 12, wav.begin() + 36); }
bytes data_chunk_of(const bytes& wav) { return bytes(wav.begin() + 36, wav.end()); }

bytes float_wav()
{
    bytes fmt;
    append_le(fmt, 3, 2);             // WAVE_FORMAT_IEEE_FLOAT
    append_le(fmt, 2, 2);             // stereo
    append_le(fmt, 22050, 4);         // rate
    append_le(fmt, 22050 * 8, 4);     // bytes a second
    append_le(fmt, 8, 2);             // block align
    append_le(fmt, 32, 2);            // bits
    bytes samples(22050 * 8 / 2, 0);  // half a second of silence
    return riff_wave({chunk("fmt ", fmt), chunk("data", samples)});
}

bytes odd_chunk(const std::string& id, bool padded)
{
    bytes body;
    append(body, "orbi");
    body.push_back(0);
    bytes c = chunk(id, body);
    // Added after the length is written, which therefore stays 5.
    if (padded)
        c.push_back(0);
    return c;
}

namespace {

// The fields every "fmt " chunk starts with, for 22050 frames a second.
bytes format_fields(Uint32 tag, int channels, int bits, Uint32 block)
{
    bytes f;
    append_le(f, tag, 2);
    append_le(f, static_cast<Uint32>(channels), 2);
    append_le(f, 22050, 4);
    // Worked out from block, not from channels and bits, so a caller can pass a block that
    // contradicts them.
    append_le(f, 22050 * block, 4);
    append_le(f, block, 2);
    append_le(f, static_cast<Uint32>(bits), 2);
    return f;
}

bytes widened(const bytes& stereo, int bytes_per_sample, int channels)
{
    bytes out;
    out.reserve(stereo.size() / 4 * static_cast<std::size_t>(channels * bytes_per_sample));
    for (std::size_t frame = 0; frame + 4 <= stereo.size(); frame += 4)
        for (int c = 0; c < channels; ++c) {
            // Little-endian samples start with their lowest byte, so the filler goes first: 0x5C
            // for 3 bytes, 0x5C and 0x5D for 4.
            for (int i = 2; i < bytes_per_sample; ++i)
                out.push_back(static_cast<unsigned char>(0x5A + i));
            out.push_back(stereo[frame + 2 * static_cast<std::size_t>(c % 2)]);
            out.push_back(stereo[frame + 2 * static_cast<std::size_t>(c % 2) + 1]);
        }
    return out;
}

}  // namespace

bytes extensible_fmt(int channels, int bits, Uint32 sub_format)
{
    bytes f = format_fields(0xFFFE, channels, bits, static_cast<Uint32>(channels * bits / 8));
    append_le(f, 22, 2);  // what follows
    append_le(f, static_cast<Uint32>(bits), 2);
    append_le(f, (1u << channels) - 1, 4);  // the usual speakers
    append_le(f, sub_format, 2);
    // These 14 bytes complete the 16 of the sub-format: 2 + 4 + 16 make the 22 announced above.
    f.insert(f.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return chunk("fmt ", f);
}

bytes plain_fmt(int channels, int bits, Uint32 block)
{
    return chunk("fmt ", format_fields(1, channels, bits, block));
}

bytes first_samples(const bytes& wav)
{
    const bytes data = data_chunk_of(wav);
    // Skips the data chunk's id and length; a shorter file gives what it has.
    return bytes(data.begin() + 8,
                 data.begin() + static_cast<long>(std::min<std::size_t>(data.size(), 8 + 2 * 22050 * 4)));
}

bytes wide_wav(const bytes& wav, int bytes_per_sample, int channels, bool extensible)
{
    const bytes format =
        extensible ? extensible_fmt(channels, 8 * bytes_per_sample, 1)
                   : plain_fmt(channels, 8 * bytes_per_sample, static_cast<Uint32>(channels * bytes_per_sample));
    return riff_wave({format, chunk("data", widened(first_samples(wav), bytes_per_sample, channels))});
}
