// PNG decode and encode through stb, in the engine's pixel convention (bottom row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kiln {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<Color32> pixels;  // bottom row first
};

// Decodes PNG (or any image stb reads) bytes to RGBA8. False with `error` set when the bytes are
// not an image.
bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out, std::string& error);

// Encodes RGBA8 pixels (bottom row first) as a 32-bit RGBA PNG with straight alpha. A 0 x 0
// image gives a valid PNG header with no pixels. Empty on failure.
std::vector<uint8_t> EncodePNG(const Color32* pixels, int width, int height);

}  // namespace kiln
