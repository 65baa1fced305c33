// Brush: the pixel work of brush painting, apart from the scene: round discs stamped into a
// picture and strokes of discs between two pixels. Paint takes the colour's red, green and blue
// and the unpainted pixel's alpha times the opacity, so it never leaves the picture's shape; a
// soft dab mixes 10 % of the paint into what is there.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace Vellum {

struct BrushCanvas {
  kiln::Color32* pixels = nullptr;          // painted, index x + y x width
  const kiln::Color32* original = nullptr;  // unpainted: their alpha bounds the paint
  int width = 0, height = 0;
};

class Brush {
 public:
  Brush(kiln::Color color, float opacity, bool hardEdges);
  // Stamps a disc of radius r at (cx, cy): pixels (x, y) around the integer parts (x0, y0) with
  // (x - x0)² + (y - y0)² < r², inside the picture. True when a visible pixel was painted.
  bool Disc(const BrushCanvas& c, float cx, float cy, int r, bool soft) const;
  // Discs every third of the width from a to b (at least every pixel for a brush narrower than
  // 3 pixels); a move shorter than that is one soft disc.
  bool Stroke(const BrushCanvas& c, kiln::Vector2 a, kiln::Vector2 b, int width) const;

 private:
  float color_[3];
  uint8_t bytes_[3];
  float opacity_;
  bool hardEdges_;
  uint8_t alpha_[256];    // painted alpha by unpainted alpha
  uint16_t softAdd_[3];   // 255 x paint, the soft dab's added tenth times ten
  uint16_t softPattern_[8];  // softAdd_ for two pixels, 0 on the alpha bytes
  bool opaque_;              // full opacity: the painted alpha is the unpainted one
};

}  // namespace Vellum
