// EulerTurn: Quaternion::Euler of an object's angles, for an object whose z angle changes
// from frame to frame while x and y mostly stay. Euler is EulerYX(x, y) * EulerZ(z): the y and x
// part is kept with the bits of the two angles it was made of, so that a frame with the same x
// and y pays only for the z turn and one product, and an upright object (x and y +0, the common
// case) not even for the product. Bit for bit the same as Euler.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/math.h"

namespace Vellum {

class EulerTurn {
 public:
  // Whether the kept product is that of these x and y angles.
  bool Holds(kiln::Vector3 degrees) const { return kept_ && XYBits(degrees) == xyBits_; }
  // Keeps the product of the y and x turns of these angles.
  void Keep(kiln::Vector3 degrees);
  // Quaternion::Euler(degrees), for angles the turn Holds.
  kiln::Quaternion Of(kiln::Vector3 degrees) const {
    const kiln::Quaternion z = kiln::Quaternion::EulerZ(degrees.z);
    // The product with (0, 0, 0, 1) comes to the z turn itself, with +0 for a z part of -0; a
    // turn of NaN makes every part of the product NaN, so it is left to the product.
    if (upright_ && z.w == z.w) return {0, 0, z.z + 0.0f, z.w};
    return yx_ * z;
  }

 private:
  static uint64_t XYBits(kiln::Vector3 d) { return std::bit_cast<uint64_t>(kiln::Vector2{d.x, d.y}); }

  kiln::Quaternion yx_;
  uint64_t xyBits_ = 0;
  bool kept_ = false;
  bool upright_ = false;  // yx_ is (+0, +0, +0, 1)
};

}  // namespace Vellum
