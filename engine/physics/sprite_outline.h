// The outline of a sprite's opaque pixels, in the sprite's local units (pivot at the origin),
// for fitting polygon colliders. Which sprite an object shows is asked through spriteLookup,
// which the render module's sprite renderer answers.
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
  // The sprite that `go` shows, or nullptr.
  static std::function<std::shared_ptr<Sprite>(const GameObject*)>& spriteLookup();
  static std::shared_ptr<Sprite> SpriteOf(const GameObject* go);
};

}  // namespace kiln
