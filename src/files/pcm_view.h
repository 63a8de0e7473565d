// A WAV file's samples shown to the mixer as the plain PCM file it reads: a 44-byte header, then 8-bit or 16-bit samples.
#pragma once

#include "SDL.h"

// Where the samples of a WAV file are and how they are stored.
struct pcm_layout {
    int channels = 0;
    Uint32 rate = 0;       // frames a second
    int sample_bytes = 0;  // one sample as stored, 1 (unsigned) to 4 bytes, little-endian
    Sint64 data_at = 0;    // the first sample's offset in the file
    Sint64 frames = 0;     // the whole frames there
};

// An SDL_RWops that reads as a WAV file holding just a "fmt " chunk of plain
// PCM and a "data" chunk of the samples in file, samples wider than 16 bits
// cut to their top 16; the mixer can take no other kind. It stops short of
// 2 GB, the most the mixer can address. Where the file was cut short after
// it was walked, the view reads silence. Closing it closes file; when SDL
// cannot make it, it is null and file is left open.
// C linkage lets the test harness log which loader gets which file.
extern "C" SDL_RWops* open_pcm_view(SDL_RWops* file, const pcm_layout* layout);
