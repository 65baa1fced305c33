// The rows of an unrotated quad drawn by the default sprite shader (bilinear, clamped, one
// tint) through the vector quad loop (QuadRows in span_kernels.h). Rows that sample inside the
// texel rectangle's rows share one table of texel columns, worked out once for the quad, and go
// to the loop in batches; every other row (the first or last of the quad, whose texel rows are
// clamped, or rows too narrow to have an inside) goes through the shader as a span. The pixels
// are the same as the span loops draw, row for row.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/shader.h"
#include "engine/render/span_kernels.h"

namespace kiln {

class UnrotatedQuad {
 public:
  // The quad loop of the current span path for quads whose rows are like `quad`, or null
  // (scalar path, point sampling, a repeating texture, a varying tint).
  static QuadRowsFn LoopFor(const ShaderSpan& quad);

  // Starts a quad whose rows are copies of `quad` with their own place and coordinates.
  void Begin(QuadRowsFn loop, const ShaderSpan& quad);
  // One row of the quad: `count` pixels from dst (at target column x, row y), texture
  // coordinates (u, v) at the first pixel centre and (du, dv) per pixel. Rows with a vertical
  // step are drawn through the shader.
  void Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv);
  // Draws the rows still held.
  void End() { Flush(); }

 private:
  // The row as the shader's span.
  ShaderSpan Span(Color32* dst, int count, int x, int y, float u, float v, float du, float dv) const;
  // Fills the column tables for rows like `row`; false when such rows have no inside columns.
  bool BuildColumns(const ShaderSpan& row);
  void Flush();

  static constexpr int kBatch = 64;
  QuadRowsFn loop_ = nullptr;
  QuadRows q_{};
  const ShaderSpan* quad_ = nullptr;
  // The rows the column tables were made for: their length and texture coordinates.
  bool haveColumns_ = false, columnsUsable_ = false;
  int keyCount_ = 0;
  float keyU_ = 0, keyDu_ = 0;
  std::vector<int32_t> left_, right_;
  std::vector<uint32_t> weight_, filtered_;
  uint32_t* dst_[kBatch] = {};
  int32_t fy_[kBatch] = {};
  int pending_ = 0;
};

}  // namespace kiln
