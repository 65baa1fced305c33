// Pointer, touch and key state of the current frame. Device events are queued as they arrive
// and turned into this frame's state by BeginFrame, which the player loop calls once at the
// start of its input stage. Main thread only.
//
// The mouse's left button counts as one touch (finger 0) while it is held, so touch code also
// works with a mouse; a real primary finger drives mouse button 0 and mousePosition, so mouse
// code also works on a touch screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/input/raw_input_event.h"
#include "engine/input/touch.h"

namespace kiln {

// One step of typing this frame, in the order it happened: text that was typed, or a key
// press (down or repeat) that edits (Backspace, arrows, Return ...).
struct TextInputEvent {
  std::string text;              // empty for key presses
  KeyCode key = KeyCode::None;   // None for typed text
};

class Input {
 public:
  // Queue a device event for the next BeginFrame.
  static void QueueEvent(const RawInputEvent& e);
  // Turns the queued events into this frame's state. A pointer or key that would go down and
  // up (or up and down) within one frame keeps its second change, and everything queued after
  // it, for the next frame, so every press is seen for at least one frame.
  static void BeginFrame();

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // screen pixels, origin bottom-left, z = 0
  static bool mousePresent();      // a mouse event was ever seen

  static int touchCount();
  static Touch GetTouch(int index);  // index out of range: a default Touch
  static const std::vector<Touch>& touches();
  // Touches that come from real fingers (not the mouse), this frame.
  static bool HasFingerTouches();

  // With multi-touch off only the first finger down is reported until it lifts.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool mouseCountsAsTouch();
  static void SetMouseCountsAsTouch(bool value);

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();

  // Mouse wheel steps this frame (x right, y up).
  static Vector2 mouseScrollDelta();

  // Typed text. While text input is on, the platform sends typed characters (and an input
  // method's composition) instead of only key codes. Start/Stop also switch the SDL text input
  // when a window runs; headless they only set the flag (scripted text arrives either way).
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();
  // Text typed this frame (UTF-8), and the typing and editing keys in order.
  static const std::string& inputString();
  static const std::vector<TextInputEvent>& textEvents();
  // Text an input method is composing (not yet typed), with its cursor in characters.
  static const std::string& compositionString();
  static int compositionCursor();

  // Clears every state and queued event; multi-touch on, mouse as touch on.
  static void ResetForTests();
};

}  // namespace kiln
