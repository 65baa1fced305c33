// Colour helpers of the creative templates: equality with a tiny tolerance, grey scale, and the
// outline test of colouring pictures.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/math.h"

namespace Vellum::Colors {

// Two colours are the same when the squared differences of their four channels sum below 1e-10.
inline bool Equal(const kiln::Color& a, const kiln::Color& b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// 0.299 red + 0.587 green + 0.114 blue; alpha does not count.
inline float GrayScale(const kiln::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A pixel whose red, green and blue are all at most 0.2 is an outline: fills stop there.
inline bool IsOutline(const kiln::Color& c) { return c.r <= 0.2f && c.g <= 0.2f && c.b <= 0.2f; }
// The same test on bytes: v / 255 <= 0.2 holds exactly for v <= 51.
inline bool IsOutline(kiln::Color32 c) { return c.r <= 51 && c.g <= 51 && c.b <= 51; }

// The four bytes of a pixel as one word, for fast equality. Byte colours that are Equal above
// are the same bytes (the smallest step, 1/255, squares to 1.5e-5).
inline uint32_t Word(kiln::Color32 c) {
  uint32_t w;
  std::memcpy(&w, &c, 4);
  return w;
}

}  // namespace Vellum::Colors
