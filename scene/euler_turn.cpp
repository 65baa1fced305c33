#include "scene/euler_turn.h"

#include <cmath>

namespace Vellum {

using kiln::Mathf;
using kiln::Quaternion;

// The half angles, the turns and their order are those of Quaternion::Euler.
void EulerTurn::Keep(kiln::Vector3 degrees) {
  float hx = degrees.x * Mathf::Deg2Rad * 0.5f, hy = degrees.y * Mathf::Deg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  yx_ = qy * qx;
  xyBits_ = XYBits(degrees);
  kept_ = true;
}

}  // namespace Vellum
