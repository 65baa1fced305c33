// A device event before the frame turns it into input state. Producers (the SDL adapter, the
// scripted source, tests) queue these with Input::QueueEvent; Input::BeginFrame consumes them.
// Besides pointers and keys: the mouse wheel (Scroll, the wheel steps in `position`), typed
// text (Text, UTF-8 in `text`), the text being composed by an input method (Composition, with
// the cursor in `cursor`) and key repeats while a key is held (KeyRepeat, for text editing).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace kiln {

enum class RawInputType { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Scroll, Text, Composition, KeyRepeat };
enum class PointerSource { Mouse, Touch };

struct RawInputEvent {
  RawInputType type = RawInputType::PointerMove;
  PointerSource source = PointerSource::Mouse;
  int id = 0;         // mouse button (0 left, 1 right, 2 middle) or finger id
  Vector2 position;   // screen pixels, origin bottom-left; Scroll: wheel steps (x right, y up)
  KeyCode key = KeyCode::None;
  std::string text;   // Text, Composition
  int cursor = 0;     // Composition: cursor in characters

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
  static RawInputEvent Scroll(Vector2 steps) {
    return {RawInputType::Scroll, PointerSource::Mouse, 0, steps, KeyCode::None};
  }
  static RawInputEvent TextInput(std::string utf8) {
    return {RawInputType::Text, PointerSource::Mouse, 0, {}, KeyCode::None, std::move(utf8)};
  }
  static RawInputEvent Composition(std::string utf8, int cursor) {
    return {RawInputType::Composition, PointerSource::Mouse, 0, {}, KeyCode::None, std::move(utf8), cursor};
  }
};

}  // namespace kiln
