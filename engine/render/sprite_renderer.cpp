/*
 * Turns a sprite and a matrix into a textured quad in target pixels and hands it to the
 * rasterizer. SpriteRenderer supplies world bounds and the combined local-to-pixel matrix;
 * DrawSprite fills in the texture fields around the geometry from SpriteQuadFor.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace kiln {

// The sprite must have a texture, since it is dereferenced here; callers test for it first.
SpriteQuad SpriteQuadFor(const Sprite& sprite, const Matrix4x4& m, bool flipX, bool flipY) {
  Bounds b = sprite.bounds();
  float x0 = b.min().x, x1 = b.max().x, y0 = b.min().y, y1 = b.max().y;
  // Negating both ends mirrors about the pivot at x = 0: -0.25 to 0.75 becomes 0.25 to -0.75. The
  // edge vector reverses while the uv rectangle stays, which mirrors the picture.
  if (flipX) { x0 = -x0; x1 = -x1; }
  if (flipY) { y0 = -y0; y1 = -y1; }
  SpriteQuad q;
  q.origin = ProjectXY(m, x0, y0);
  q.ex = ProjectXY(m, x1, y0) - q.origin;
  q.ey = ProjectXY(m, x0, y1) - q.origin;
  const Texture2D& tex = *sprite.texture();
  Rect r = sprite.rect();
  float tw = static_cast<float>(std::max(tex.width(), 1)), th = static_cast<float>(std::max(tex.height(), 1));
  q.uv = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
  // Rounded outwards so that partly covered texels count: a rectangle from 0.5 to 10.2 gives 0 to
  // 11.
  q.texX0 = static_cast<int>(std::floor(r.x));
  q.texY0 = static_cast<int>(std::floor(r.y));
  q.texX1 = static_cast<int>(std::ceil(r.xMax()));
  q.texY1 = static_cast<int>(std::ceil(r.yMax()));
  return q;
}

void DrawSprite(Rasterizer& raster, const DrawParams& base, const Sprite& sprite, const Matrix4x4& m, bool flipX,
                bool flipY) {
  if (!sprite.texture()) return;
  SpriteQuad q = SpriteQuadFor(sprite, m, flipX, flipY);
  DrawParams p = base;
  p.texture = sprite.texture().get();
  p.texX0 = q.texX0; p.texY0 = q.texY0; p.texX1 = q.texX1; p.texY1 = q.texY1;
  raster.DrawQuad(p, q.origin, q.ex, q.ey, q.uv);
}

Bounds SpriteRenderer::bounds() const {
  Bounds out;
  if (!transform()) return out;
  // Without a sprite the bounds stay at the transform's position.
  out.center = transform()->position();
  if (!sprite) return out;
  Bounds b = sprite->bounds();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 c[4] = {{b.min().x, b.min().y, 0}, {b.max().x, b.min().y, 0}, {b.min().x, b.max().y, 0}, {b.max().x, b.max().y, 0}};
  Vector3 mn = m.MultiplyPoint(c[0]), mx = mn;
  for (auto& p : c) {
    Vector3 w = m.MultiplyPoint(p);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
  }
  out.SetMinMax(mn, mx);
  return out;
}

void SpriteRenderer::Render(const RenderContext& ctx) {
  if (!sprite || !transform()) return;
  Matrix4x4 m = ctx.worldToPixel * transform()->localToWorldMatrix();
  DrawSprite(*ctx.raster, BaseParams(color), *sprite, m, flipX, flipY);
}

}  // namespace kiln

KILN_REGISTER(kiln::SpriteRenderer)
