// PixelPicker: the picture pixel under a screen point. The point goes through the main camera's
// viewport (both coordinates within 0..1), a ray through it meets the plane through the picture's
// position facing its forward direction, the hit is taken into the renderer's local space and
// pixel = integer part of (size x 0.5 + local x pixels per unit), inside the sprite's rectangle.
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace Vellum {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

class PixelPicker {
 public:
  // False (and `pixel` unchanged) off the viewport, off the plane or outside the rectangle.
  static bool PixelAt(const kiln::SpriteRenderer& renderer, kiln::Vector2 screenPoint, Point& pixel);
};

}  // namespace Vellum
