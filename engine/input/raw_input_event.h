// A device event before the frame turns it into input state. Producers (the SDL adapter, the
// scripted source, tests) queue these with Input::QueueEvent; Input::BeginFrame consumes them.
#pragma once

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace kiln {

enum class RawInputType { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp };
enum class PointerSource { Mouse, Touch };

struct RawInputEvent {
  RawInputType type = RawInputType::PointerMove;
  PointerSource source = PointerSource::Mouse;
  int id = 0;         // mouse button (0 left, 1 right, 2 middle) or finger id
  Vector2 position;   // screen pixels, origin bottom-left
  KeyCode key = KeyCode::None;

  static RawInputEvent MouseDown(Vector2 p, int button = 0) {
    return {RawInputType::PointerDown, PointerSource::Mouse, button, p, KeyCode::None};
  }
  static RawInputEvent MouseUp(Vector2 p, int button = 0) {
    return {RawInputType::PointerUp, PointerSource::Mouse, button, p, KeyCode::None};
  }
  static RawInputEvent MouseMove(Vector2 p) {
    return {RawInputType::PointerMove, PointerSource::Mouse, 0, p, KeyCode::None};
  }
  static RawInputEvent Finger(RawInputType type, int finger, Vector2 p) {
    return {type, PointerSource::Touch, finger, p, KeyCode::None};
  }
  static RawInputEvent Key(RawInputType type, KeyCode key) {
    return {type, PointerSource::Mouse, 0, {}, key};
  }
};

}  // namespace kiln
