#include "scene/euler_turn.h"

#include <array>

namespace Vellum {

// Out of line: only frames whose x or y angle changed make the product again.
void EulerTurn::Keep(kiln::Vector3 degrees) {
  yx_ = kiln::Quaternion::EulerYX(degrees.x, degrees.y);
  xyBits_ = XYBits(degrees);
  upright_ = std::bit_cast<std::array<uint32_t, 4>>(yx_) == std::bit_cast<std::array<uint32_t, 4>>(kiln::Quaternion::identity());
  kept_ = true;
}

}  // namespace Vellum
