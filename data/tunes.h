// The game's two pieces of music, composed here and rendered by the synthesiser.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {

// Interleaved stereo 16-bit samples at SAMPLE_RATE, each a whole number of
// bars that loops seamlessly.
// The play music: a light, steady tune in F major at 105 beats a minute.
std::vector<std::int16_t> play_music();
// The end music: a calm, warm tune in C major at 75 beats a minute.
std::vector<std::int16_t> end_music();

}  // namespace gen
