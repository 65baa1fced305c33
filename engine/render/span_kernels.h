// The vector loops of "Sprites/Default", bilinear with one tint, blended over the target: the
// span loop (every sample inside the texel rectangle, with its right and upper neighbour;
// without a vertical step, the rows may be given clamped instead), the rows of an unrotated
// quad (clamped samples) and the inside runs of a rotated quad's rows. Written once with portable SIMD and chosen at run time for the
// machine (SSE4, AVX2, AVX-512 on desktops, NEON on phones); the results are bit for bit those
// of the scalar loop in shader.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace kiln {

// Which span loop the default sprite shader runs. `Best` is the widest vector loop the machine
// has, `Portable` the vector loop built for no particular instruction set, `Scalar` the plain
// one-pixel-at-a-time loop. Tests and benchmarks switch it; the game leaves it at `Best`.
enum class SpanPath { Best, Portable, Scalar };
void SetSpanPath(SpanPath path);
SpanPath spanPath();
// The instruction set the `Best` (or forced) vector loop uses, e.g. "AVX2".
const char* spanTargetName();
// Tests: the instruction sets the vector loops are built for that this machine runs, and
// making both vector paths use one of them (0: their own choice again).
std::vector<int64_t> SpanTargetsForTest();
void ForceSpanTargetForTest(int64_t target);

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

// The interior rows of one unrotated quad: every row samples the same texel columns (one
// table per quad), so each texel row is filtered across once, into `filtered`, and shared by
// the rows above and below it; a row then only mixes two filtered rows, tints and blends.
// The same pixels as BilinearSpan (and the scalar loop) for the same fixed-point steps.
struct QuadRows {
  const uint32_t* texels;  // texture pixels, rows of `stride` texels
  int stride;
  int64_t texelCount;      // texels in the buffer
  int texY0, texY1;        // texel rows [texY0, texY1) the samples are clamped to
  int columns;             // pixels per row
  // Per pixel, padded with valid entries to a multiple of kQuadPad: the texel columns of its
  // left and right sample and the fraction 0..255 of its texel x in both 16-bit halves.
  const int32_t* left;
  const int32_t* right;
  const uint32_t* weight;
  uint32_t tintRB, tintGA;  // as in BilinearSpan
  // When every pixel samples the next texel with no weight to the right (one texel a pixel,
  // point sampled or on texel centres): the column of the first, whose texel rows then serve
  // as filtered rows as they lie; else -1.
  int directColumn = -1;
  // Two rows of filtered texels, `filteredStride` (a multiple of kQuadPad) apart, and the texel
  // rows they hold (-1: none); kept from call to call of one quad.
  uint32_t* filtered;
  int filteredStride;
  int filteredRow[2];
  // The rows of this call: first pixel and 16.16 texel y (offset by half a texel) of each.
  uint32_t* const* dst;
  const int32_t* fy;
  int rows;
};
inline constexpr int kQuadPad = 64;

using QuadRowsFn = void (*)(QuadRows&);
// The loop for the current path; null on the scalar path.
[[gnu::visibility("hidden")]] QuadRowsFn quadRowsFn();

// The interior runs of the rows of one rotated (or skewed) quad: every sample of them inside
// the texel rectangle with its right and upper neighbour, as for BilinearSpan. The rows share
// the quad's tint and texel step, so one call draws a batch of them, with the kernel's
// constants set once and the target rows fetched ahead of their drawing.
struct AffineRows {
  const uint32_t* texels;  // texture pixels, rows of `stride` texels
  int stride;
  int dfx, dfy;             // 16.16 texel step per pixel, the same for every row
  uint32_t tintRB, tintGA;  // as in BilinearSpan
  // Per row: first pixel, 16.16 texel coordinates of it (offset by half a texel), pixels.
  uint32_t* const* dst;
  const int32_t* fx;
  const int32_t* fy;
  const int32_t* count;
  int rows;
};

using AffineRowsFn = void (*)(const AffineRows&);
// The loop for the current path; null on the scalar path.
[[gnu::visibility("hidden")]] AffineRowsFn affineRowsFn();

// Straight-alpha source over of `count` pixels of src onto dst, as pixel::BlendOver does one
// (clear pixels leave dst, opaque ones replace it). Null on the scalar path. Exported: the
// label drawing calls it once per row.
using PixelsOverFn = void (*)(const uint32_t* src, uint32_t* dst, int count);
PixelsOverFn pixelsOverFn();

}  // namespace kiln
