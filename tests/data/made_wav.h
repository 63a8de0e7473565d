// WAV files made at test time from the game's own music: chunks in any order, other sample formats, and its first samples.
#pragma once

#include <string>
#include <vector>

#include "SDL.h"

#include "spoiled_file.h"

// A chunk of that id and body, its length telling the truth.
bytes chunk(const std::string& id, const bytes& body);
// A RIFF WAVE file of the given chunks, its RIFF size telling the truth.
bytes riff_wave(const std::vector<bytes>& chunks);

// The game's WAV files hold a 16-byte "fmt " chunk at 12 and the "data"
// chunk right after it.
bytes fmt_chunk_of(const bytes& wav);
bytes data_chunk_of(const bytes& wav);

// Half a second of silence in 32-bit float samples.
bytes float_wav();

// A chunk of odd length, followed or not by the pad byte RIFF asks for.
bytes odd_chunk(const std::string& id, bool padded);

// A "fmt " chunk of WAVE_FORMAT_EXTENSIBLE, of samples bits wide in
// containers of as many bytes, and of the given sub-format.
bytes extensible_fmt(int channels, int bits, Uint32 sub_format);
// A "fmt " chunk of plain PCM.
bytes plain_fmt(int channels, int bits, Uint32 block);

// The first two seconds of the samples of the game's WAV file wav: 16-bit
// stereo at 22050 Hz.
bytes first_samples(const bytes& wav);
// Those samples as wider ones in more channels, in a WAV file of plain PCM or
// of WAVE_FORMAT_EXTENSIBLE: below its top 16 bits each has bytes of noise,
// and the two channels repeat.
bytes wide_wav(const bytes& wav, int bytes_per_sample, int channels, bool extensible);
