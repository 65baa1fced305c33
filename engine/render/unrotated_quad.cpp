#include "engine/render/unrotated_quad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/span_setup.h"

namespace kiln {

using span_setup::ToFixed;

QuadRowsFn UnrotatedQuad::LoopFor(const ShaderSpan& quad) {
  const Texture* tex = quad.mainTex;
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || quad.colorVaries) return nullptr;
  if (tex->wrapMode != TextureWrapMode::Clamp) return nullptr;
  return quadRowsFn();
}

void UnrotatedQuad::Begin(QuadRowsFn loop, const ShaderSpan& quad) {
  loop_ = loop;
  quad_ = &quad;
  keyed_ = false;
  const Texture& tex = *quad.mainTex;
  point_ = tex.filterMode == FilterMode::Point;
  for (Table* t : {&inside_, &edge_}) {
    t->built = false;
    t->pending = 0;
    QuadRows& q = t->q;
    q = QuadRows{};
    q.texels = reinterpret_cast<const uint32_t*>(tex.pixels());
    q.stride = tex.width();
    q.texelCount = static_cast<int64_t>(tex.width()) * tex.height();
    q.texY0 = quad.texY0;
    q.texY1 = quad.texY1;
    span_setup::TintLanes(quad, q.tintRB, q.tintGA);
  }
}

void UnrotatedQuad::End() {
  Flush(inside_);
  Flush(edge_);
}

void UnrotatedQuad::Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv) {
  if (count <= 0) return;
  const ShaderSpan& quad = *quad_;
  const int H = quad.mainTex->height();
  const double vy = static_cast<double>(v) * H - (point_ ? 0.0 : 0.5);
  if (dv != 0.0f || !std::isfinite(u) || !std::isfinite(du) || !std::isfinite(vy)) {
    SpritesDefaultSpan(quad_->Run(dst, count, x, y, u, v, du, dv));
    return;
  }
  if (!keyed_ || count != keyCount_ || u != keyU_ || du != keyDu_) {
    End();
    inside_.built = edge_.built = false;
    keyed_ = true;
    keyCount_ = count;
    keyU_ = u;
    keyDu_ = du;
    // The bounds of the shader's interior test, which for a row without a vertical step tests
    // its texel y.
    const double eps = span_setup::InteriorMargin(count);
    insideLo_ = quad.texY0 + eps;
    insideHi_ = quad.texY1 - (point_ ? 0.0 : 1.0) - eps * 2;
  }
  const bool insideRows = vy >= insideLo_ && vy <= insideHi_;
  Table* t = &edge_;
  if (insideRows) {
    if (!inside_.built) {
      inside_.usable = Build(inside_, quad_->Run(dst, count, x, y, u, v, du, dv), true);
      inside_.built = true;
    }
    if (inside_.usable) t = &inside_;
  }
  if (!t->built) {
    t->usable = Build(*t, quad_->Run(dst, count, x, y, u, v, du, dv), false);
    t->built = true;
  }
  // The row's target pixels are asked for now, to be at hand when the batch is drawn.
  for (int i = 0; i < count; i += 16) __builtin_prefetch(dst + i, 1);
  __builtin_prefetch(dst + count - 1, 1);
  t->dst[t->pending] = reinterpret_cast<uint32_t*>(dst);
  // A point-sampled row is its texel row with no weight for the row above.
  t->fy[t->pending] = point_ ? static_cast<int32_t>(static_cast<uint32_t>(ToFixed(v * H) >> 16) << 16)
                             : ToFixed(v * H - 0.5f);
  if (++t->pending == kBatch) Flush(*t);
}

bool UnrotatedQuad::Build(Table& t, const ShaderSpan& row, bool parts) {
  int first = 0, last = row.count - 1;
  if (parts) {
    span_setup::InteriorRange(row, !point_, first, last, true);
    if (first > last) return false;
  }
  const int W = row.mainTex->width(), n = row.count;
  const int padded = (n + kQuadPad - 1) / kQuadPad * kQuadPad;
  t.left.resize(padded);
  t.right.resize(padded);
  t.weight.resize(padded);
  t.filtered.resize(static_cast<size_t>(padded) * 2);
  const int dfx = ToFixed(row.du * W);
  const int x0 = row.texX0, x1 = row.texX1;
  // Columns [from, to), stepping from the coordinate of `from` as the shader works it out
  // for a part of the span starting there.
  auto part = [&](int from, int to) {
    int fx = ToFixed(span_setup::SubSpan(row, from, to - from).u * W - (point_ ? 0.0f : 0.5f));
    for (int i = from; i < to; ++i, fx += dfx) {
      const int ix = fx >> 16;
      if (point_) {
        // One texel, both samples on it and no weight to the right.
        t.left[i] = t.right[i] = std::clamp(ix, x0, x1 - 1);
        t.weight[i] = 0;
        continue;
      }
      t.left[i] = std::clamp(ix, x0, x1 - 1);
      t.right[i] = std::clamp(ix + 1, x0, x1 - 1);
      const uint32_t w = (static_cast<uint32_t>(fx) >> 8) & 0xFFu;
      t.weight[i] = w | w << 16;
    }
  };
  if (parts) {
    // The clamped columns before the inside, the inside, the clamped columns after it.
    part(0, first);
    part(first, last + 1);
    part(last + 1, n);
  } else {
    part(0, n);
  }
  for (int i = n; i < padded; ++i) {
    t.left[i] = t.left[n - 1];
    t.right[i] = t.right[n - 1];
    t.weight[i] = t.weight[n - 1];
  }
  QuadRows& q = t.q;
  q.directColumn = t.left[0];
  for (int i = 0; i < n && q.directColumn >= 0; ++i)
    if (t.weight[i] != 0 || t.left[i] != t.left[0] + i) q.directColumn = -1;
  q.columns = n;
  q.left = t.left.data();
  q.right = t.right.data();
  q.weight = t.weight.data();
  q.filtered = t.filtered.data();
  q.filteredStride = padded;
  q.filteredRow[0] = q.filteredRow[1] = -1;
  return true;
}

void UnrotatedQuad::Flush(Table& t) {
  if (t.pending == 0) return;
  t.q.dst = t.dst;
  t.q.fy = t.fy;
  t.q.rows = t.pending;
  loop_(t.q);
  t.pending = 0;
}

}  // namespace kiln
