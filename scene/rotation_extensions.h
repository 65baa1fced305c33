// RotationExtensions: turning an object towards a direction in the 2D plane (the dryer and hair
// layers of the hair salon).
#pragma once

#include "engine/core/math.h"

namespace kiln {
class Transform;
}

namespace Vellum {

class PlayObj;

struct RotationExtensions {
  // Share of the remaining turn made per second when easing out.
  static inline float EASE_OUT_SPEED = 1.5f;

  // Turns the transform to 180° + the direction's angle about the forward axis; with easeOut
  // it moves there by spherical interpolation, frame time x EASE_OUT_SPEED per frame.
  static void LookAt2D(kiln::Transform* transform, kiln::Vector3 dir, bool easeOut);
  // Sets the object's rotation2D to the direction's angle minus offsetAngle (degrees); with
  // easeOut by linear interpolation from the current value, factor frame time x EASE_OUT_SPEED.
  static void LookAt2D(PlayObj* playObj, kiln::Vector3 dir, float offsetAngle, bool easeOut);
};

}  // namespace Vellum
