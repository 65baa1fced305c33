// How the default sprite shader turns a span into fixed-point texel steps, and which pixels of
// it sample inside the texel rectangle. Shared by the per-span loops (shader.cpp) and the
// unrotated-quad rows (unrotated_quad.cpp), which must split and step spans the same way to
// draw the same pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/pixel_ops.h"
#include "engine/render/shader.h"
#include "engine/render/span_kernels.h"

namespace kiln::span_setup {

inline int ToFixed(float v) {
  // 16.16 fixed point; far-off coordinates are clamped so the conversion stays defined.
  return static_cast<int>(std::clamp(v * 65536.0f, -2.0e9f, 2.0e9f));
}

// 0..1 to 0..256, rounded half up (as lround would), without a call into the maths library.
inline uint32_t ToTint(float c) {
  if (!(c > 0.0f)) return 0;
  return static_cast<uint32_t>(static_cast<double>(std::min(c, 1.0f) * 256.0f) + 0.5);
}

// The span's tint in two 16-bit lanes per word: r | b << 16 and g | a << 16.
inline void TintLanes(const ShaderSpan& s, uint32_t& rb, uint32_t& ga) {
  if (s.tintReady) {
    rb = s.tintRB;
    ga = s.tintGA;
  } else {
    rb = ToTint(s.color.r) | ToTint(s.color.b) << 16;
    ga = ToTint(s.color.g) | ToTint(s.color.a) << 16;
  }
}

// The margin InteriorRange keeps from the rectangle's edges: it covers the fixed-point
// stepping error along a span of `count` pixels.
inline double InteriorMargin(int count) { return 1.0 / 256.0 + count / 65536.0; }

// Cuts [first, last] to the pixels i with lo <= c0 + i dc <= hi; last = -1 when none.
inline void CutInterior(double c0, double dc, double lo, double hi, int& first, int& last) {
  if (!std::isfinite(c0) || !std::isfinite(dc)) { last = -1; return; }
  if (dc == 0) {
    if (c0 < lo || c0 > hi) last = -1;
    return;
  }
  double a = (lo - c0) / dc, b = (hi - c0) / dc;
  if (dc < 0) std::swap(a, b);
  first = std::max(first, pixel::CeilToInt(std::clamp(a, -1e9, 1e9)));
  last = std::min(last, pixel::FloorToInt(std::clamp(b, -1e9, 1e9)));
}

// The run [first, last] of pixels whose samples stay inside the clamp rectangle (with the right
// and upper neighbour for bilinear), so that they may index without clamping. Coordinates are
// linear along the span; the margin covers the fixed-point stepping error. first > last: none.
// With `acrossOnly` the rows are not cut (the caller clamps them).
inline void InteriorRange(const ShaderSpan& s, bool bilinear, int& first, int& last, bool acrossOnly = false) {
  const int W = s.mainTex->width(), H = s.mainTex->height();
  const double off = bilinear ? 0.5 : 0.0, reach = bilinear ? 1.0 : 0.0;
  const double eps = InteriorMargin(s.count);
  first = 0;
  last = s.count - 1;
  CutInterior(static_cast<double>(s.u) * W - off, static_cast<double>(s.du) * W, s.texX0 + eps, s.texX1 - reach - eps * 2,
              first, last);
  if (!acrossOnly)
    CutInterior(static_cast<double>(s.v) * H - off, static_cast<double>(s.dv) * H, s.texY0 + eps, s.texY1 - reach - eps * 2,
                first, last);
}

// Pixels [from, from + count) of a span, with its coordinates and tint moved to `from`.
inline ShaderSpan SubSpan(const ShaderSpan& s, int from, int count) {
  ShaderSpan r = s;
  r.dst = s.dst + from;
  r.count = count;
  r.x = s.x + from;
  r.u = s.u + s.du * from;
  r.v = s.v + s.dv * from;
  if (s.colorVaries) r.color = s.color + s.dcolor * static_cast<float>(from);
  return r;
}

// Of a bilinear span with one tint (clamped texture), draws with the scalar loop the pixels
// whose samples need clamping and returns true with the others, one run, as the vector loop's
// span in `inside`, which the caller draws. Without such a run it draws the whole span itself
// (the vector loop `vector` taking what it can) and returns false. The pixels drawn are
// disjoint, so the order does not matter.
[[gnu::visibility("hidden")]] bool DrawClampedParts(const ShaderSpan& s, BilinearSpanFn vector, BilinearSpan& inside);

}  // namespace kiln::span_setup
