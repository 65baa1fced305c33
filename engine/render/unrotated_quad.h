// The rows of an unrotated quad drawn by the default sprite shader (bilinear, clamped, one
// tint; bilinear or point) through the vector quad loop (QuadRows in span_kernels.h). Every row of such a quad
// samples the same texel columns, so their table is worked out once per quad and the rows go
// to the loop in batches. The shader steps a row in one of two ways, and the quad keeps a
// table for each: rows whose texel rows lie inside the texel rectangle step the clamped
// columns before and after the inside ones from their own starts; the others (the quad's
// first or last rows, or rows with no inside columns) step on from the row's start. The pixels
// are the same as the span loops draw, row for row.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/shader.h"
#include "engine/render/span_kernels.h"

namespace kiln {

// Used by the rasterizer only; its calls are hidden so that they go direct, not through the
// library's call table.
class UnrotatedQuad {
 public:
  // The quad loop of the current span path for quads whose rows are like `quad`, or null
  // (scalar path, a repeating texture, a varying tint). Point-sampled rows go through it with
  // both samples of a pixel on its one texel and no weights, which the loop filters exactly.
  [[gnu::visibility("hidden")]] static QuadRowsFn LoopFor(const ShaderSpan& quad);

  // Starts a quad whose rows are copies of `quad` with their own place and coordinates.
  [[gnu::visibility("hidden")]] void Begin(QuadRowsFn loop, const ShaderSpan& quad);
  // One row of the quad: `count` pixels from dst (at target column x, row y), texture
  // coordinates (u, v) at the first pixel centre and (du, dv) per pixel. Rows with a vertical
  // step are drawn through the shader.
  [[gnu::visibility("hidden")]] void Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv);
  // Draws the rows still held.
  [[gnu::visibility("hidden")]] void End();

 private:
  static constexpr int kBatch = 64;
  // One way of stepping the rows: its column table, filtered texel rows and rows to draw.
  struct Table {
    bool built = false, usable = false;
    QuadRows q{};
    std::vector<int32_t> left, right;
    std::vector<uint32_t> weight, filtered;
    uint32_t* dst[kBatch] = {};
    int32_t fy[kBatch] = {};
    int pending = 0;
  };

  // Fills the table for rows like `row`, stepped in parts from their own starts (`parts`) or
  // on from the row's start; false when rows stepped in parts have no inside columns.
  [[gnu::visibility("hidden")]] bool Build(Table& t, const ShaderSpan& row, bool parts);
  [[gnu::visibility("hidden")]] void Flush(Table& t);

  QuadRowsFn loop_ = nullptr;
  const ShaderSpan* quad_ = nullptr;
  bool point_ = false;  // point sampling: texel coordinates without the half-texel offset
  // The rows the tables were made for: their length and texture coordinates.
  bool keyed_ = false;
  int keyCount_ = 0;
  float keyU_ = 0, keyDu_ = 0;
  double insideLo_ = 0, insideHi_ = 0;  // texel y of rows inside the rectangle's rows
  Table inside_, edge_;
};

}  // namespace kiln
