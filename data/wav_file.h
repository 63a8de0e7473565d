// Plain 16-bit PCM WAV files: a "fmt " chunk and a "data" chunk, nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// samples are interleaved left, right. Returns false when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate);

}  // namespace gen
