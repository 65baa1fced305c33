// Graphic: the base of what a canvas draws (Image, Text). It has a colour, a material, and may
// be a target of the UI hit test (raycastTarget). Selectables tint it through `tint` without
// touching `color`.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/data/field_io.h"
#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

class Canvas;

// What a graphic gets when its canvas draws it.
struct UIDrawContext {
  const RenderContext* render = nullptr;
  Matrix4x4 localToPixel;  // the graphic's local space -> target pixels
  float alpha = 1;         // product of the CanvasGroup alphas above it
  bool masked = false;     // under a Mask: drawn only inside the rasterizer's mask
};

class Graphic : public Behaviour {
  KILN_COMPONENT(Graphic, Behaviour)

 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null: the default UI material
  Color tint = Color::white();         // set by selectables (colour transitions)

  RectTransform* rectTransform() const;
  // The root canvas this graphic belongs to, or null.
  Canvas* canvas() const;
  // Sets the tint at once (fades are not animated here).
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);

  virtual void Draw(const UIDrawContext& ctx) {}
  // The local rectangle the graphic draws within (what mask culling tests); the rect.
  virtual Rect DrawBounds() const;
  // Marks the graphic's shape in a one-byte-per-pixel mask (a Mask on its object); the rect.
  virtual void WriteMaskShape(const UIDrawContext& ctx, uint8_t* mask) const;
  // Hit test in local space; the rect by default.
  virtual bool Raycast(Vector2 localPoint) const;
  // True when DrawBounds is the rect and nothing else: it then changes only with the rect, and
  // long lists under a clip keep it between frames. False (visited every frame) otherwise.
  virtual bool DrawBoundsAreRect() const { return false; }

  // Counts graphics that started taking part in drawing (enabled on an active object).
  static uint64_t enableCount();
  void OnEnable() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("color", &Graphic::color).add("raycastTarget", &Graphic::raycastTarget).add("material", &Graphic::material);
  }

 protected:
  // Colour to draw with: color x tint, alpha times the group alpha.
  Color DrawColor(const UIDrawContext& ctx) const;
  DrawParams Params(const UIDrawContext& ctx) const;
  // Draws the part `part` (fractions 0..1 of the sprite) of a sprite (or white when null)
  // stretched over a local rectangle.
  void DrawSpriteRect(const UIDrawContext& ctx, const Sprite* sprite, Rect local, const DrawParams& params,
                      Rect part = Rect(0, 0, 1, 1)) const;
  // Texture coordinates of the whole sprite, and the params' texture and texel rectangle.
  static Rect SpriteUV(const Sprite* sprite, DrawParams& params);
};

}  // namespace kiln
