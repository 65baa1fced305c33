// Screen-edge alignment of scene objects. Corner values are the sums of their sides; only
// ALIGN_LEFT and ALIGN_RIGHT move an object, every other value leaves it in place.
#pragma once

#include <cstdint>

namespace Vellum {

enum class ObjectAlignment : int32_t {
  ALIGN_NONE = 0,
  ALIGN_LEFT = 1,
  ALIGN_RIGHT = 2,
  ALIGN_TOP = 4,
  ALIGN_BOTTOM = 8,
  SNAP_LEFT = 22,
  SNAP_RIGHT = 50,
  ALIGN_TOP_LEFT = 5,
  ALIGN_TOP_RIGHT = 6,
  ALIGN_BOTTOM_LEFT = 9,
  ALIGN_BOTTOM_RIGHT = 10,
};

}  // namespace Vellum
