// The event keys of scene objects that name animation and particle slots. The numbers are
// stored in scenes and never change; 10 to 15 have no name.
#pragma once

#include <cstdint>

namespace Quorvik {

enum class EventKey : int32_t {
  NONE = 0,
  HOLD = 1,
  TOUCH_START = 2,
  TOUCH_END = 3,
  START = 4,
  END = 5,
  IDLE = 6,
  CLICK = 7,
  CORRECT = 8,
  WRONG = 9,
  INTERACTIVE = 16,
  ON_SNAP = 17,
  ON_ERASE = 18,
  CODE_ANI = 19,
  PERFECT = 20,
};

}  // namespace Quorvik
