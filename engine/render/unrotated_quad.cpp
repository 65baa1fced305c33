#include "engine/render/unrotated_quad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/span_setup.h"

namespace kiln {

using span_setup::ToFixed;

QuadRowsFn UnrotatedQuad::LoopFor(const ShaderSpan& quad) {
  const Texture* tex = quad.mainTex;
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || quad.colorVaries) return nullptr;
  if (tex->wrapMode != TextureWrapMode::Clamp || tex->filterMode == FilterMode::Point) return nullptr;
  return quadRowsFn();
}

void UnrotatedQuad::Begin(QuadRowsFn loop, const ShaderSpan& quad) {
  loop_ = loop;
  quad_ = &quad;
  haveColumns_ = false;
  pending_ = 0;
  const Texture& tex = *quad.mainTex;
  q_ = QuadRows{};
  q_.texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  q_.stride = tex.width();
  q_.texelCount = static_cast<int64_t>(tex.width()) * tex.height();
  q_.texY0 = quad.texY0;
  q_.texY1 = quad.texY1;
  span_setup::TintLanes(quad, q_.tintRB, q_.tintGA);
}

ShaderSpan UnrotatedQuad::Span(Color32* dst, int count, int x, int y, float u, float v, float du, float dv) const {
  ShaderSpan span = *quad_;
  span.dst = dst;
  span.count = count;
  span.x = x;
  span.y = y;
  span.u = u;
  span.v = v;
  span.du = du;
  span.dv = dv;
  return span;
}

void UnrotatedQuad::Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv) {
  if (count <= 0) return;
  const ShaderSpan& quad = *quad_;
  const int H = quad.mainTex->height();
  // Rows whose texel rows need clamping, like the shader's interior test (which for a row
  // without a vertical step is a test of its one texel y).
  const double eps = span_setup::InteriorMargin(count), vy = static_cast<double>(v) * H - 0.5;
  const bool inside = dv == 0.0f && std::isfinite(u) && std::isfinite(du) && std::isfinite(vy) &&
                      vy >= quad.texY0 + eps && vy <= quad.texY1 - 1.0 - eps * 2;
  if (!inside) {
    SpritesDefaultSpan(Span(dst, count, x, y, u, v, du, dv));
    return;
  }
  if (!haveColumns_ || count != keyCount_ || u != keyU_ || du != keyDu_) {
    Flush();
    columnsUsable_ = BuildColumns(Span(dst, count, x, y, u, v, du, dv));
    haveColumns_ = true;
    keyCount_ = count;
    keyU_ = u;
    keyDu_ = du;
  }
  if (!columnsUsable_) {
    SpritesDefaultSpan(Span(dst, count, x, y, u, v, du, dv));
    return;
  }
  // The row's target pixels are asked for now, to be at hand when the batch is drawn.
  for (int i = 0; i < count; i += 16) __builtin_prefetch(dst + i, 1);
  __builtin_prefetch(dst + count - 1, 1);
  dst_[pending_] = reinterpret_cast<uint32_t*>(dst);
  fy_[pending_] = ToFixed(v * H - 0.5f);
  if (++pending_ == kBatch) Flush();
}

bool UnrotatedQuad::BuildColumns(const ShaderSpan& row) {
  int first, last;
  span_setup::InteriorRange(row, true, first, last, true);
  if (first > last) return false;
  const int W = row.mainTex->width(), n = row.count;
  const int padded = (n + kQuadPad - 1) / kQuadPad * kQuadPad;
  left_.resize(padded);
  right_.resize(padded);
  weight_.resize(padded);
  filtered_.resize(static_cast<size_t>(padded) * 2);
  // The shader draws such a row in three parts, each stepping on from its own start: the
  // clamped columns before the inside, the inside, the clamped columns after it.
  const int dfx = ToFixed(row.du * W);
  const int x0 = row.texX0, x1 = row.texX1;
  auto part = [&](int from, int to) {
    int fx = ToFixed(span_setup::SubSpan(row, from, to - from).u * W - 0.5f);
    for (int i = from; i < to; ++i, fx += dfx) {
      const int ix = fx >> 16;
      left_[i] = std::clamp(ix, x0, x1 - 1);
      right_[i] = std::clamp(ix + 1, x0, x1 - 1);
      const uint32_t w = (static_cast<uint32_t>(fx) >> 8) & 0xFFu;
      weight_[i] = w | w << 16;
    }
  };
  part(0, first);
  part(first, last + 1);
  part(last + 1, n);
  for (int i = n; i < padded; ++i) {
    left_[i] = left_[n - 1];
    right_[i] = right_[n - 1];
    weight_[i] = weight_[n - 1];
  }
  q_.columns = n;
  q_.left = left_.data();
  q_.right = right_.data();
  q_.weight = weight_.data();
  q_.filtered = filtered_.data();
  q_.filteredStride = padded;
  q_.filteredRow[0] = q_.filteredRow[1] = -1;
  return true;
}

void UnrotatedQuad::Flush() {
  if (pending_ == 0) return;
  q_.dst = dst_;
  q_.fy = fy_;
  q_.rows = pending_;
  loop_(q_);
  pending_ = 0;
}

}  // namespace kiln
