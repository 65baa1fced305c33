#include "scene/euler_turn.h"

namespace Vellum {

// Out of line: only frames whose x or y angle changed make the product again.
void EulerTurn::Keep(kiln::Vector3 degrees) {
  yx_ = kiln::Quaternion::EulerYX(degrees.x, degrees.y);
  xyBits_ = XYBits(degrees);
  kept_ = true;
}

}  // namespace Vellum
