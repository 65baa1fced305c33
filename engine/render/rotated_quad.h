// The rows of a rotated (or skewed) quad drawn by the default sprite shader with bilinear
// sampling and one tint, through the vector loop for rotated rows (AffineRows in
// span_kernels.h). Each row is split as the shader splits it: the pixels whose samples need
// clamping are drawn at once by the scalar loop, and the inside run goes into a batch that one
// call of the loop draws. The pixels are the same as the span loops draw, row for row.
#pragma once

#include <cstdint>

#include "engine/render/shader.h"
#include "engine/render/span_kernels.h"

namespace kiln {

// Used by the rasterizer only; its calls are hidden so that they go direct, not through the
// library's call table.
class RotatedQuad {
 public:
  // The loop of the current span path for quads whose rows are like `quad`, or null (scalar
  // path, a repeating texture, point sampling, a varying tint).
  [[gnu::visibility("hidden")]] static AffineRowsFn LoopFor(const ShaderSpan& quad);

  // Starts a quad whose rows are copies of `quad` with their own place and coordinates.
  [[gnu::visibility("hidden")]] void Begin(AffineRowsFn loop, const ShaderSpan& quad);
  // One row of the quad, as UnrotatedQuad::Add takes it.
  [[gnu::visibility("hidden")]] void Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv);
  // Draws the rows still held.
  [[gnu::visibility("hidden")]] void End();

 private:
  static constexpr int kBatch = 64;

  AffineRowsFn loop_ = nullptr;
  BilinearSpanFn span_ = nullptr;  // the same path's span loop, for the rows split otherwise
  const ShaderSpan* quad_ = nullptr;
  AffineRows q_{};
  uint32_t* dst_[kBatch] = {};
  int32_t fx_[kBatch] = {}, fy_[kBatch] = {}, count_[kBatch] = {};
  int pending_ = 0;
};

}  // namespace kiln
