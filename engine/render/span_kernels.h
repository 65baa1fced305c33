// The vector span loop of "Sprites/Default": bilinear, one tint, every sample inside the texel
// rectangle (with its right and upper neighbour; without a vertical step, the rows may be given
// clamped instead), blended over the target. Written once with
// portable SIMD and chosen at run time for the machine (SSE4, AVX2, AVX-512 on desktops, NEON on
// phones); the results are bit for bit those of the scalar loop in shader.cpp.
#pragma once

#include <cstdint>

namespace kiln {

// Which span loop the default sprite shader runs. `Best` is the widest vector loop the machine
// has, `Portable` the vector loop built for no particular instruction set, `Scalar` the plain
// one-pixel-at-a-time loop. Tests and benchmarks switch it; the game leaves it at `Best`.
enum class SpanPath { Best, Portable, Scalar };
void SetSpanPath(SpanPath path);
SpanPath spanPath();
// The instruction set the `Best` (or forced) vector loop uses, e.g. "AVX2".
const char* spanTargetName();

struct BilinearSpan {
  const uint32_t* texels;  // texture pixels, rows of `stride` texels
  int stride;
  int64_t texelCount;      // texels in the buffer: loads past the sampled ones stay below it
  int fx, fy, dfx, dfy;    // 16.16 texel coordinates (offset by half a texel) and their step
  // Without a vertical step: the lower and upper texel rows sampled (e.g. clamped to the texel
  // rectangle); -1: the row at fy and the one above it.
  int rowBelow = -1, rowAbove = -1;
  uint32_t tintRB, tintGA; // tint 0..256 per channel, two 16-bit lanes: r | b << 16, g | a << 16
  uint32_t* dst;
  int count;
};

using BilinearSpanFn = void (*)(const BilinearSpan&);
// The loop for the current path; null means the scalar loop. Resolved once per path change, so
// the span loop itself makes no call into the dispatch library.
// Hidden: the render library calls it once per span, directly rather than through its call table.
[[gnu::visibility("hidden")]] BilinearSpanFn bilinearSpanFn();

}  // namespace kiln
