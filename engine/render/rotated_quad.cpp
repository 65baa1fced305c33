/*
 * Collects the inside runs of a rotated quad's rows so that one loop call draws up to 64 of them.
 * LoopFor must return a loop before Begin is called; Add then splits each row, and a final End
 * draws what is still held.
 */
#include "engine/render/rotated_quad.h"

#include "engine/render/span_setup.h"

namespace kiln {

AffineRowsFn RotatedQuad::LoopFor(const ShaderSpan& quad) {
  const Texture* tex = quad.mainTex;
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || quad.colorVaries) return nullptr;
  if (tex->wrapMode != TextureWrapMode::Clamp || tex->filterMode == FilterMode::Point) return nullptr;
  if (!bilinearSpanFn()) return nullptr;
  return affineRowsFn();
}

void RotatedQuad::Begin(AffineRowsFn loop, const ShaderSpan& quad) {
  loop_ = loop;
  span_ = bilinearSpanFn();
  // Only the address is kept, so `quad` must live until the last Add.
  quad_ = &quad;
  pending_ = 0;
  q_ = AffineRows{};
  q_.texels = reinterpret_cast<const uint32_t*>(quad.mainTex->pixels());
  q_.stride = quad.mainTex->width();
  span_setup::TintLanes(quad, q_.tintRB, q_.tintGA);
  // The batch points into this object's own arrays, so the object must not be copied or moved
  // between Begin and End.
  q_.dst = dst_;
  q_.fx = fx_;
  q_.fy = fy_;
  q_.count = count_;
}

void RotatedQuad::Add(Color32* dst, int count, int x, int y, float u, float v, float du, float dv) {
  if (count <= 0) return;
  ShaderSpan span = quad_->Run(dst, count, x, y, u, v, du, dv);
  BilinearSpan inside;
  // False means the row is already drawn in full, so nothing joins the batch.
  if (!span_setup::DrawClampedParts(span, span_, inside)) return;
  // The rows of one quad step alike; a row that does not joins a new batch.
  if (pending_ > 0 && (inside.dfx != q_.dfx || inside.dfy != q_.dfy)) End();
  q_.dfx = inside.dfx;
  q_.dfy = inside.dfy;
  dst_[pending_] = inside.dst;
  fx_[pending_] = inside.fx;
  fy_[pending_] = inside.fy;
  count_[pending_] = inside.count;
  if (++pending_ == kBatch) End();
}

void RotatedQuad::End() {
  if (pending_ == 0) return;
  q_.rows = pending_;
  loop_(q_);
  pending_ = 0;
}

}  // namespace kiln
