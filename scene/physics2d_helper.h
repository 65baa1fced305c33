// Physics2DHelper: small pushes for 2D rigid bodies.
#pragma once

#include "engine/core/math.h"
#include "engine/routine/routine.h"

namespace kiln {
class Rigidbody2D;
}

namespace Vellum {

struct Physics2DHelper {
  // The point (position.x, position.y, 0) is taken into the body's local coordinates and the
  // engine's force-at-position is applied with `force` at those local x and y.
  static void AddForceAtPosition(kiln::Rigidbody2D* body, kiln::Vector2 force, kiln::Vector2 position);
  // An impulse of direction x force x 0.05.
  static void AddForce(kiln::Rigidbody2D* body, kiln::Vector2 direction, float force);
  // A routine (start it on a behaviour): about one second of motion along `force` that slows
  // linearly to zero. Each step: t -= frame time; position += speed x t x frame time x force;
  // then it waits one frame time and repeats while t > 0. Ends early when the body is gone.
  static kiln::Routine DriftOff(kiln::Rigidbody2D* body, kiln::Vector2 force, float speed);
};

}  // namespace Vellum
