/*
 * Turns the rect, sprite and fill settings into draw calls. Draw takes the aspect-corrected rect
 * from DrawRect, then chooses nine slices, one quad, a cropped quad for straight fills, or a
 * triangle fan around the outline from RadialOutline. Fills cut the rect and the UVs alike, so the
 * picture is uncovered rather than squeezed. WriteMaskShape starts from the same DrawRect but
 * writes the whole sprite, whatever the type or fill amount.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace kiln {

namespace {
// Follows a ray from c at the given angle to the rect's edge. The nearer of the vertical and
// horizontal edge hits is where it leaves, provided c lies inside the rect or on its edge.
Vector2 BoundaryPoint(Rect r, Vector2 c, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  float dx = std::cos(a), dy = std::sin(a);
  // In floats cos(90 degrees) is a tiny negative number. From the bottom left corner that would
  // hit the left edge at distance 0 and collapse the point onto c, so near-zero directions are
  // made exactly 0.
  if (std::fabs(dx) < 1e-6f) dx = 0;
  if (std::fabs(dy) < 1e-6f) dy = 0;
  float tx = dx > 0 ? (r.xMax() - c.x) / dx : dx < 0 ? (r.x - c.x) / dx : INFINITY;
  float ty = dy > 0 ? (r.yMax() - c.y) / dy : dy < 0 ? (r.y - c.y) / dy : INFINITY;
  float t = std::min(tx, ty);
  if (!std::isfinite(t)) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

std::vector<Vector2> Image::RadialOutline(Rect r, FillMethod method, int origin, float amount, bool clockwise) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return {};
  // Wraps any origin into 0..3, negative ones too: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  Vector2 c;
  float start, total;
  if (method == FillMethod::Radial90) {
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    // The angle at which a clockwise sweep begins for each corner: from the bottom left it starts
    // at 90 (up) and ends at 0 (right).
    const float starts[4] = {90, 0, -90, 180};
    c = corners[origin];
    start = starts[origin];
    total = 90;
  } else if (method == FillMethod::Radial180) {
    const Vector2 mids[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
    const float starts[4] = {180, 90, 0, -90};
    c = mids[origin];
    start = starts[origin];
    total = 180;
  } else {
    const float starts[4] = {-90, 0, 90, 180};
    c = r.center();
    start = starts[origin];
    total = 360;
  }
  // Clockwise sweeps go to smaller angles. Partial counter-clockwise fills of the half and
  // quarter kinds start from the other end of their range.
  float sweep = amount * total;
  float dir = clockwise ? -1.0f : 1.0f;
  // From the bottom left corner this turns 90 into 0, so the sweep rises from the bottom edge.
  if (!clockwise && total < 360) start -= total;
  std::vector<std::pair<float, Vector2>> points;
  points.push_back({0.0f, BoundaryPoint(r, c, start)});
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (const Vector2& k : corners) {
    Vector2 d = k - c;
    // A quarter fill's centre is itself a corner and has no direction from c.
    if (d.sqrMagnitude() < 1e-10f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Degrees from the start in the sweep's direction, wrapped to 0..360. In a square filled
    // clockwise from the bottom (start -90), the bottom left corner at -135 lies 45 along, and the
    // top left at 135 gives -225, so 135. A quarter fill (sweep 90) takes only the first.
    float along = std::fmod((a - start) * dir, 360.0f);
    if (along < 0) along += 360.0f;
    // Corners at either end of the sweep are left out, since the end points already stand there.
    if (along > 1e-4f && along < sweep - 1e-4f) points.push_back({along, k});
  }
  points.push_back({sweep, BoundaryPoint(r, c, start + dir * sweep)});
  // The corners were tested in a fixed order, but the fan needs them in sweep order.
  std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Vector2> out{c};
  for (auto& [along, p] : points) out.push_back(p);
  return out;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // Joins the anchors first, because sizeDelta equals the size only when they coincide.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(sprite->rect().size());
}

Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    float sa = sprite->rect().width / sprite->rect().height, ra = r.width / r.height;
    Vector2 pv = rt->pivot();
    // The rect is too wide for the sprite: a square sprite in 200 x 100 becomes 100 wide, and the
    // spare 100 is shared out by the pivot, so 0.5 shifts it by 50.
    if (ra > sa) {
      float w = r.height * sa;
      r.x += (r.width - w) * pv.x;
      r.width = w;
    } else {
      float h = r.width / sa;
      r.y += (r.height - h) * pv.y;
      r.height = h;
    }
  }
  return r;
}

void Image::DrawSliced(const UIDrawContext& ctx, Rect r, const DrawParams& p) {
  Rect sr = sprite->rect();
  Vector4 b = sprite->border;
  // Converts border pixels to local units: at 100 pixels per unit and a multiplier of 2, a 10
  // pixel border is 5 units wide.
  float k = 100.0f / sprite->pixelsPerUnit() / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1);
  // Edge sizes in local units; shrunk together when the rect is too small for them.
  float l = b.x * k, bo = b.y * k, ri = b.z * k, t = b.w * k;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so the cuts never cross.
  if (l + ri > r.width && l + ri > 0) { float s = r.width / (l + ri); l *= s; ri *= s; }
  if (bo + t > r.height && bo + t > 0) { float s = r.height / (bo + t); bo *= s; t *= s; }
  const float xs[4] = {r.x, r.x + l, r.xMax() - ri, r.xMax()};
  const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
  // The UV cuts use the unscaled border, so a shrunken edge still shows its whole strip of the
  // sprite.
  const float us[4] = {0, b.x / sr.width, 1 - b.z / sr.width, 1};
  const float vs[4] = {0, b.y / sr.height, 1 - b.w / sr.height, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      Rect cell = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
      if (cell.width <= 0 || cell.height <= 0) continue;
      DrawSpriteRect(ctx, sprite.get(), cell, p, Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]));
    }
}

void Image::WriteMaskShape(const UIDrawContext& ctx, uint8_t* mask) const {
  if (!sprite || !sprite->texture()) return Graphic::WriteMaskShape(ctx, mask);
  Rect r = DrawRect();
  DrawParams p;
  Rect uv = SpriteUV(sprite.get(), p);
  const Matrix4x4& m = ctx.localToPixel;
  // One corner and two edge vectors describe the shape in pixels, which keeps any rotation or
  // skew.
  Vector2 o = ProjectXY(m, r.x, r.y);
  ctx.render->raster->WriteMask(mask, *sprite->texture(), o, ProjectXY(m, r.xMax(), r.y) - o,
                                ProjectXY(m, r.x, r.yMax()) - o, uv, 0, p.texX0, p.texY0, p.texX1, p.texY1);
}

void Image::Draw(const UIDrawContext& ctx) {
  if (!rectTransform()) return;
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  DrawParams p = Params(ctx);
  if (type == Type::Sliced && sprite && !(sprite->border == Vector4{})) {
    DrawSliced(ctx, r, p);
    return;
  }
  if (type != Type::Filled) {
    DrawSpriteRect(ctx, sprite.get(), r, p);
    return;
  }
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  if (fillMethod == FillMethod::Horizontal) {
    // Filling from the right at 0.25 starts at 0.75, in the rect and in the UVs.
    float x0 = fillOrigin == 1 ? 1 - f : 0;
    DrawSpriteRect(ctx, sprite.get(), Rect(r.x + x0 * r.width, r.y, f * r.width, r.height), p, Rect(x0, 0, f, 1));
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    float y0 = fillOrigin == 1 ? 1 - f : 0;
    DrawSpriteRect(ctx, sprite.get(), Rect(r.x, r.y + y0 * r.height, r.width, f * r.height), p, Rect(0, y0, 1, f));
    return;
  }
  std::vector<Vector2> outline = RadialOutline(r, fillMethod, fillOrigin, f, fillClockwise);
  if (outline.size() < 3) return;
  Rect uv = SpriteUV(sprite.get(), p);
  std::vector<RasterVertex> verts(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 q = outline[i];
    verts[i].position = ProjectXY(ctx.localToPixel, q.x, q.y);
    // UVs follow the point's place in the full rect, so the sprite stays put while the fill
    // changes.
    verts[i].uv = {uv.x + (q.x - r.x) / r.width * uv.width, uv.y + (q.y - r.y) / r.height * uv.height};
  }
  std::vector<int> idx;
  // Fans out from the centre at index 0: four points give triangles 0 1 2 and 0 2 3.
  for (size_t i = 1; i + 1 < outline.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  ctx.render->raster->DrawTriangles(p, verts.data(), verts.size(), idx.data(), idx.size());
}

}  // namespace kiln

KILN_REGISTER(kiln::Image)
