/*
 * Gives a sprite mask its world bounds and stamps its sprite into a byte mask, using the same quad
 * set-up as drawn sprites so that both cover matching pixels.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace kiln {

Bounds SpriteMask::bounds() const {
  Bounds out;
  if (!transform()) return out;
  out.center = transform()->position();
  if (!sprite) return out;
  Bounds b = sprite->bounds();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // Rotation can make any corner the extreme one, so the box grows over all four transformed
  // corners, starting from a real point rather than from zero.
  Vector3 mn = m.MultiplyPoint(b.min()), mx = mn;
  for (Vector3 p : {Vector3{b.min().x, b.min().y, 0}, Vector3{b.max().x, b.min().y, 0}, Vector3{b.min().x, b.max().y, 0},
                    Vector3{b.max().x, b.max().y, 0}}) {
    Vector3 w = m.MultiplyPoint(p);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
  }
  out.SetMinMax(mn, mx);
  return out;
}

void SpriteMask::WriteMask(const RenderContext& ctx, uint8_t* mask) const {
  if (!sprite || !sprite->texture() || !transform()) return;
  Matrix4x4 m = ctx.worldToPixel * transform()->localToWorldMatrix();
  // SpriteQuadFor dereferences the texture, hence the check above. A mask has no flip settings, so
  // both flips are off.
  SpriteQuad q = SpriteQuadFor(*sprite, m, false, false);
  ctx.raster->WriteMask(mask, *sprite->texture(), q.origin, q.ex, q.ey, q.uv, alphaCutoff, q.texX0, q.texY0, q.texX1,
                        q.texY1);
}

}  // namespace kiln

KILN_REGISTER(kiln::SpriteMask)
