// The soft dab's row loop: every colour byte b becomes (9 b + k) / 10 with k the channel's
// constant (90 % of what is there, 10 % of the paint, in whole steps), in vector steps; the
// alpha bytes become the unpainted picture's alpha. The vector loop is written once with
// portable SIMD and chosen at run time for the machine (SSE4, AVX2, AVX-512 on desktops, NEON on
// phones); every build gives the bytes of the plain one-pixel-at-a-time loop.
#pragma once

#include <cstdint>
#include <vector>

namespace Vellum {

// `pixels` and `original` are rows of `count` RGBA pixels (4-byte aligned); `pattern` holds the
// four channel constants twice (alpha's unused). Returns nonzero when an unpainted alpha of the
// row is nonzero.
using SoftDabRowFn = uint8_t (*)(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern);

// The widest loop this machine runs, resolved once; callers take it once per disc.
SoftDabRowFn SoftDabRowBest();
uint8_t SoftDabRow(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern);

// The plain loop, the reference of every other.
uint8_t SoftDabRowScalar(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern);

// Tests: every loop this machine runs (the vector builds by instruction set, the hand-written
// SSE2 one, the plain one), by name.
struct SoftDabPath {
  const char* name;
  SoftDabRowFn row;
};
std::vector<SoftDabPath> SoftDabPathsForTest();

}  // namespace Vellum
