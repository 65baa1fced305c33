/*
 * Turns a graphic's rect, colours and material into rasterizer calls. Params gathers shader,
 * colour and mask state from the draw context; DrawSpriteRect copies them, lets SpriteUV add the
 * texture, and projects the rect to pixels as an origin and two edges. WriteMaskShape projects
 * DrawBounds the same way into a mask. A count shared by all graphics tells cached child extents
 * when one was enabled.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"

namespace kiln {

namespace {
uint64_t& EnableCount() {
  // Starts at 1 so it differs from the 0 in a new culling table.
  static uint64_t count = 1;
  return count;
}
}  // namespace

uint64_t Graphic::enableCount() { return EnableCount(); }

// ChildCulling drops a table built at another count, so an override of OnEnable has to call this
// one.
void Graphic::OnEnable() { ++EnableCount(); }

RectTransform* Graphic::rectTransform() const { return AsRectTransform(transform()); }

// The topmost canvas wins, disabled ones included.
Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  // Without useAlpha the tint keeps its own alpha.
  tint = useAlpha ? target : Color(target.r, target.g, target.b, tint.a);
}

bool Graphic::Raycast(Vector2 p) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  // All four edges count as inside, so rects that touch both accept a point on the shared edge.
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

Rect Graphic::DrawBounds() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

void Graphic::WriteMaskShape(const UIDrawContext& ctx, uint8_t* mask) const {
  static const Texture2D white = [] {
    Texture2D t(1, 1);
    t.SetPixel32(0, 0, Color32{255, 255, 255, 255});
    return t;
  }();
  Rect r = DrawBounds();
  const Matrix4x4& m = ctx.localToPixel;
  Vector2 o = ProjectXY(m, r.x, r.y);
  ctx.render->raster->WriteMask(mask, white, o, ProjectXY(m, r.xMax(), r.y) - o, ProjectXY(m, r.x, r.yMax()) - o,
                                Rect(0, 0, 1, 1), 0, 0, 0, -1, -1);
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
  Color c = color * tint;
  // Alphas multiply: colour 0.8, tint 0.5 and group 0.5 draw at 0.2.
  c.a *= ctx.alpha;
  return c;
}

DrawParams Graphic::Params(const UIDrawContext& ctx) const {
  const Material& m = material ? *material : *Material::defaultMaterial();
  DrawParams p;
  p.shader = m.shader();
  // Borrowed by address: the params must not outlive the material.
  p.material = &m;
  Color c = DrawColor(ctx);
  p.color = m.HasProperty("_Color") ? c * m.GetColor("_Color") : c;
  if (ctx.masked) p.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  return p;
}

Rect Graphic::SpriteUV(const Sprite* sprite, DrawParams& p) {
  // Without a texture `p` stays untouched and the whole unit square is used.
  if (!sprite || !sprite->texture()) return Rect(0, 0, 1, 1);
  const Texture2D& tex = *sprite->texture();
  Rect sr = sprite->rect();
  float tw = static_cast<float>(std::max(tex.width(), 1)), th = static_cast<float>(std::max(tex.height(), 1));
  p.texture = &tex;
  // Texel bounds round outwards to cover partly used texels: x from 10.5 to 30.5 gives 10 and 31.
  // The returned coordinates keep the exact fractions.
  p.texX0 = static_cast<int>(std::floor(sr.x));
  p.texY0 = static_cast<int>(std::floor(sr.y));
  p.texX1 = static_cast<int>(std::ceil(sr.xMax()));
  p.texY1 = static_cast<int>(std::ceil(sr.yMax()));
  return Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
}

void Graphic::DrawSpriteRect(const UIDrawContext& ctx, const Sprite* sprite, Rect r, const DrawParams& base,
                             Rect part) const {
  DrawParams p = base;
  Rect full = SpriteUV(sprite, p);
  // `part` is relative to the sprite, not the texture: for a sprite at u 0.25 with width 0.5, its
  // right half starts at 0.5 and is 0.25 wide.
  Rect uv(full.x + part.x * full.width, full.y + part.y * full.height, part.width * full.width, part.height * full.height);
  const Matrix4x4& m = ctx.localToPixel;
  Vector2 o = ProjectXY(m, r.x, r.y);
  ctx.render->raster->DrawQuad(p, o, ProjectXY(m, r.xMax(), r.y) - o, ProjectXY(m, r.x, r.yMax()) - o, uv);
}

}  // namespace kiln

KILN_REGISTER(kiln::Graphic)
