/*
 * Measures a text block in world space and draws it as one textured quad. Both paths lay the text
 * out through Settings, then turn the pixel layout into a local rectangle with LocalRect, whose
 * scale must match the em size used for that layout. Drawing picks the em size from the current
 * transform, so the baked text is updated before its layout and texture are read.
 */
#include "engine/render/text_mesh.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace kiln {

TextSettings TextMesh::Settings(int px) const {
  TextSettings s;
  s.fontSize = px;
  s.font = font;
  s.fontStyle = fontStyle;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.alignment = static_cast<TextAnchor>(static_cast<int>(alignment));  // upper row, column by alignment
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  return s;
}

Rect TextMesh::LocalRect(const TextLayoutResult& layout, float k) const {
  int a = static_cast<int>(anchor);
  float w = layout.box.width, h = layout.box.height;
  // Anchors count row by row from the top, so MiddleRight is 5: column 2 puts the pivot at the
  // full width, row 1 at half the height. The pivot comes from the box, but the returned rectangle
  // covers the content, which can stick out of it.
  float ax = (a % 3) * 0.5f * w, ay = (2 - a / 3) * 0.5f * h;
  return Rect((layout.content.x - ax) * k, (layout.content.y - ay) * k, layout.content.width * k,
              layout.content.height * k);
}

Bounds TextMesh::bounds() const {
  Bounds out;
  if (!transform()) return out;
  out.center = transform()->position();
  if (text.empty()) return out;
  // Measured at 32 pixels per em; bounds scale with the em.
  TextLayoutResult layout = LayoutText(text, Settings(32));
  Rect r = LocalRect(layout, emUnits() / 32.0f);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 mn = m.MultiplyPoint({r.x, r.y, 0}), mx = mn;
  for (Vector3 p : {Vector3{r.xMax(), r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0}}) {
    Vector3 w = m.MultiplyPoint(p);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
  }
  out.SetMinMax(mn, mx);
  return out;
}

void TextMesh::Render(const RenderContext& ctx) {
  if (text.empty() || !transform()) return;
  Matrix4x4 m = ctx.worldToPixel * transform()->localToWorldMatrix();
  float sx = std::hypot(m.m[0][0], m.m[0][1]), sy = std::hypot(m.m[1][0], m.m[1][1]);
  float scale = std::max(sx, sy);  // target pixels per local unit
  // Outside 1 to 400 the glyphs are baked at the limit; dividing by px below still gives the quad
  // its proper size.
  int px = static_cast<int>(std::lround(std::clamp(emUnits() * scale, 1.0f, 400.0f)));
  baked_.Update(text, Settings(px), color);
  const TextLayoutResult& layout = baked_.layout();
  if (layout.glyphs.empty()) return;
  Rect r = LocalRect(layout, emUnits() / px);
  Vector2 o = ProjectXY(m, r.x, r.y);
  Vector2 ex = ProjectXY(m, r.xMax(), r.y) - o, ey = ProjectXY(m, r.x, r.yMax()) - o;
  DrawParams p = BaseParams(Color(1, 1, 1, color.a));
  p.texture = &baked_.texture();
  ctx.raster->DrawQuad(p, o, ex, ey, Rect(0, 0, 1, 1));
}

}  // namespace kiln

KILN_REGISTER(kiln::TextMesh)
