// Image: a sprite (or a plain colour when there is none) drawn over its rect. The Filled type
// shows fillAmount (0..1) of it: Horizontal from the left (origin 0) or right (1), Vertical from
// the bottom (0) or top (1), Radial360 around the centre starting at the bottom (0), right (1),
// top (2) or left (3); Radial180 and Radial90 sweep about an edge centre or a corner.
// Sliced keeps the sprite's border unstretched (border pixels are 100 / pixelsPerUnit x
// pixelsPerUnitMultiplier canvas units) and stretches the middle; Tiled draws as Simple. In scene files the type is the field "imageType".
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace kiln {

class Image : public Graphic {
  KILN_COMPONENT(Image, Graphic)

 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1;

  // Makes the rect the sprite's size in pixels.
  void SetNativeSize();
  void Draw(const UIDrawContext& ctx) override;
  // Every image kind draws inside its rect (a kept aspect only shrinks it).
  bool DrawBoundsAreRect() const override { return true; }
  // The sprite's alpha (above 0) over the drawn rect, or the rect without a sprite.
  void WriteMaskShape(const UIDrawContext& ctx, uint8_t* mask) const override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sprite", &Image::sprite)
        .add("imageType", &Image::type)  // "type" names the component class in scene files
        .add("fillMethod", &Image::fillMethod)
        .add("fillOrigin", &Image::fillOrigin)
        .add("fillAmount", &Image::fillAmount)
        .add("fillClockwise", &Image::fillClockwise)
        .add("preserveAspect", &Image::preserveAspect)
        .add("fillCenter", &Image::fillCenter)
        .add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  }

  // The outline of a radial fill inside rect r: centre first, then boundary points in sweep
  // order. Empty when nothing is filled. Exposed for tests.
  static std::vector<Vector2> RadialOutline(Rect r, FillMethod method, int origin, float amount, bool clockwise);

 private:
  Rect DrawRect() const;
  void DrawSliced(const UIDrawContext& ctx, Rect r, const DrawParams& p);
};

}  // namespace kiln
