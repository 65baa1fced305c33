// Decoders for the clip file formats: RIFF WAVE (PCM 8/16/24/32-bit, float 32/64, extensible)
// and Ogg Vorbis. Each fills interleaved float samples or returns false with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiln {

struct DecodedAudio {
  std::vector<float> samples;
  int channels = 0;
  int frequency = 0;
};

bool DecodeWav(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error);
bool DecodeOgg(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error);

}  // namespace kiln
