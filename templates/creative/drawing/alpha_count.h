// Counting the pixels with alpha above 0 in a rectangle of a picture, the inner loop of the draw
// layer's completion measure. Each pixel is tested as one 32-bit word against its alpha bits, a
// whole vector of pixels at a time; the vector loop is written once with portable SIMD and chosen
// at run time for the machine (SSE4, AVX2, AVX-512 on desktops, NEON on phones). Every build
// counts what the plain pixel-by-pixel loop counts.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace Vellum {

// Pixels with alpha above 0 in `rows` rows of `width` pixels, row r starting at first + r x stride.
using AlphaCountFn = int (*)(const kiln::Color32* first, size_t stride, int width, int rows);

// The widest build this machine runs.
int CountAlphaRows(const kiln::Color32* first, size_t stride, int width, int rows);

// The plain loop, the reference of every build.
int CountAlphaRowsScalar(const kiln::Color32* first, size_t stride, int width, int rows);

// Tests: every build this machine runs, by instruction set, and the plain loop.
struct AlphaCountPath {
  const char* name;
  AlphaCountFn count;
};
std::vector<AlphaCountPath> AlphaCountPathsForTest();

}  // namespace Vellum
