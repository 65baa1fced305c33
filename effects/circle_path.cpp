#include "effects/circle_path.h"

#include <cmath>

namespace Quorvik::ScriptedAnimations {

CirclePath::Measure CirclePath::MeasureOf(kiln::Vector2 d) {
  // The length is d.magnitude(); it is 0 exactly when its square is.
  float square = d.x * d.x + d.y * d.y;
  if (square == 0) return {0, 0, true};
  return {std::sqrt(square), std::atan2(d.y, d.x), false};
}

kiln::Vector2 CirclePath::PointOf(kiln::Vector2 d, float t, float angle, float length) {
  float a = angle + (2 * t - 1) * kiln::Mathf::PI;
  return d + kiln::Vector2(std::cos(a), std::sin(a)) * length;
}

}  // namespace Quorvik::ScriptedAnimations
