// Loading a piece of music, with a warning on stderr when it cannot be played.
#pragma once

#include "SDL_mixer.h"

// The most chunks a WAV file may have before its samples: ordinary ones have
// a few, and each is a read of the file.
constexpr int WAV_CHUNK_LIMIT = 10000;
// The channels the mixer mixes down to stereo.
constexpr int WAV_CHANNEL_LIMIT = 8;
// The sample rates the game plays: the mixer converts them to its own, and a
// rate far from it would make it read or write far more for each piece it
// plays.
constexpr Uint32 WAV_RATE_LOWEST = 1000;
constexpr Uint32 WAV_RATE_HIGHEST = 384000;

// The WAV file filename as the mixer can read it: a plain PCM file of its
// samples, 8 or 16 bits wide. SDL_mixer 1.2 reads a WAV file without checking
// it against the file: some layouts make it free its buffers twice, read past
// them, read a chunk of hundreds of MB whole or seek once for each of
// millions of empty chunks, and it refuses samples wider than 16 bits and the
// extensible format. Null, after one warning naming the file, when the game
// cannot play it.
SDL_RWops* open_music_file(const char* filename);

// The music in filename, or null (after one warning line naming the file)
// when it cannot be loaded. The file is a WAV file of PCM samples, 8 to 32
// bits wide (the mixer gets the top 16), in one to eight channels.
Mix_Music* load_music(const char* filename);
