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
  // Convex outline of the pixels whose alpha is above alphaThreshold (0..1); empty when no
  // pixel is opaque (or the sprite has no texture).
  static std::vector<Vector2> Fit(const Sprite& sprite, float alphaThreshold = 0.01f);
  // The sprite of the object's sprite renderer, or nullptr.
  static std::shared_ptr<Sprite> SpriteOf(const GameObject* go);
};

}  // namespace kiln
