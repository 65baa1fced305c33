// The outline of a sprite's opaque pixels, in the sprite's local units (pivot at the origin),
// for fitting polygon colliders.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace kiln {

class GameObject;
class Sprite;

struct SpriteOutline {
  // Outlines of the islands of pixels whose alpha is above alphaThreshold (0..1), largest
  // first, simplified to within about a pixel; holes are filled. Empty when no pixel is
  // opaque (or the sprite has no texture).
  static std::vector<std::vector<Vector2>> Trace(const Sprite& sprite, float alphaThreshold = 0.01f);
  // Convex outline of the same pixels.
  static std::vector<Vector2> Fit(const Sprite& sprite, float alphaThreshold = 0.01f);
  // The sprite of the object's sprite renderer, or nullptr.
  static std::shared_ptr<Sprite> SpriteOf(const GameObject* go);
};

}  // namespace kiln
