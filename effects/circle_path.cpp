#include "effects/circle_path.h"

#include <cmath>

namespace Quorvik::ScriptedAnimations {

void CirclePath::Keep(kiln::Vector2 d) {
  // The length is d.magnitude(); it is 0 exactly when its square is.
  float square = d.x * d.x + d.y * d.y;
  flat_ = square == 0;
  length_ = flat_ ? 0 : std::sqrt(square);
  angle_ = flat_ ? 0 : std::atan2(d.y, d.x);
  bits_ = Bits(d);
  kept_ = true;
}

kiln::Vector2 CirclePath::Point(kiln::Vector2 d, float t) const {
  float a = angle_ + (2 * t - 1) * kiln::Mathf::PI;
  return d + kiln::Vector2(std::cos(a), std::sin(a)) * length_;
}

}  // namespace Quorvik::ScriptedAnimations
