// One finger on the screen, as Input::GetTouch reports it for the current frame.
#pragma once

#include "engine/core/math.h"

namespace kiln {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // movement since the previous frame
  int tapCount = 1;
};

}  // namespace kiln
