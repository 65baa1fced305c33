/*
 * Collects raw input events and turns them, once per frame, into the state the getters report.
 * QueueEvent only appends; BeginFrame clears what lasts one frame, hands the queued events to
 * Apply in order, and then builds the touch list with deltas and phases. Mouse and fingers feed
 * each other: the left button can appear as a touch, and the first finger also drives mouse button
 * 0. The getters read one shared State, so between two BeginFrame calls their answers stay the
 * same, apart from settings and text input mode.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "engine/input/sdl_input.h"

namespace kiln {
namespace {

struct TouchSlot {
  Touch touch;
  bool fromMouse = false;
  Vector2 lastFramePosition;
};

struct State {
  std::deque<RawInputEvent> queue;
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mousePos;
  bool mouseSeen = false;
  std::vector<TouchSlot> slots;      // active touches, in the order they began
  std::vector<Touch> frameTouches;   // what touches() reports this frame
  std::set<int> ignoredFingers;      // fingers dropped while multi-touch is off
  std::set<int> keysHeld, keysDown, keysUp;
  bool multiTouch = true;
  bool mouseAsTouch = true;
  Vector2 scroll;
  bool textInput = false;
  std::string inputString, composition;
  int compositionCursor = 0;
  std::vector<TextInputEvent> textEvents;
};

State& S() {
  static State s;
  return s;
}

constexpr int kMouseFinger = 0;

bool ValidButton(int b) { return b >= 0 && b < 3; }

TouchSlot* FindSlot(int finger, bool fromMouse) {
  // The mouse touch uses finger id 0, which a real finger may have too, so both the id and the
  // source must match. The pointer is good only until slots grows or shrinks.
  for (auto& s : S().slots)
    if (s.touch.fingerId == finger && s.fromMouse == fromMouse) return &s;
  return nullptr;
}

// The finger that drives mouse button 0: the first real finger of a touch sequence.
int& PrimaryFinger() {
  static int finger = -1;
  return finger;
}

void TouchBegin(int finger, bool fromMouse, Vector2 p) {
  State& s = S();
  if (FindSlot(finger, fromMouse)) return;
  if (!s.multiTouch && !s.slots.empty()) {
    // The dropped finger is remembered, so Apply skips its moves and its lift as well.
    if (!fromMouse) s.ignoredFingers.insert(finger);
    return;
  }
  TouchSlot slot;
  slot.touch.fingerId = finger;
  slot.touch.phase = TouchPhase::Began;
  slot.touch.position = p;
  slot.lastFramePosition = p;
  slot.fromMouse = fromMouse;
  s.slots.push_back(slot);
}

void TouchMove(int finger, bool fromMouse, Vector2 p) {
  // The phase stays; BeginFrame works out Moved from the whole frame's movement.
  if (TouchSlot* slot = FindSlot(finger, fromMouse)) slot->touch.position = p;
}

void TouchEnd(int finger, bool fromMouse, Vector2 p, bool canceled) {
  if (TouchSlot* slot = FindSlot(finger, fromMouse)) {
    // The slot stays until the next BeginFrame, so touches() reports the ended touch for one
    // frame.
    slot->touch.position = p;
    slot->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

// Applies one event; false when it would undo a change made earlier in this frame.
bool Apply(const RawInputEvent& e, std::set<long>& changed) {
  State& s = S();
  // Packs kind and id into one number: 1 for keys, 2 for mouse buttons, 3 for fingers, so mouse
  // button 0 is 200000. Tokens stay apart while ids are from 0 to 99999.
  auto token = [&](long kind, long id) { return kind * 100000 + id; };
  switch (e.type) {
    case RawInputType::Scroll:
      s.scroll = s.scroll + e.position;
      return true;
    case RawInputType::Text:
      if (e.text.empty()) return true;
      s.inputString += e.text;
      s.textEvents.push_back({e.text, KeyCode::None});
      s.composition.clear();  // typed text ends the composition
      s.compositionCursor = 0;
      return true;
    case RawInputType::Composition:
      s.composition = e.text;
      s.compositionCursor = e.cursor;
      return true;
    case RawInputType::KeyRepeat:
      // A repeat goes to the text events only and leaves keysDown alone, so GetKeyDown stays true
      // for a single frame per press.
      if (e.key != KeyCode::None && s.keysHeld.count(int(e.key))) s.textEvents.push_back({"", e.key});
      return true;
    case RawInputType::KeyDown:
    case RawInputType::KeyUp: {
      long t = token(1, long(e.key));
      // False leaves the event queued: for a key tapped within one frame, this frame reports the
      // down and the next one the up.
      if (changed.count(t)) return false;
      int k = int(e.key);
      if (e.type == RawInputType::KeyDown) {
        if (!s.keysHeld.count(k)) {
          s.keysHeld.insert(k);
          s.keysDown.insert(k);
          s.textEvents.push_back({"", e.key});
          changed.insert(t);
        }
      } else if (s.keysHeld.count(k)) {
        s.keysHeld.erase(k);
        s.keysUp.insert(k);
        changed.insert(t);
      }
      return true;
    }
    default:
      break;
  }
  bool isDownOrUp = e.type == RawInputType::PointerDown || e.type == RawInputType::PointerUp ||
                    e.type == RawInputType::PointerCancel;
  if (e.source == PointerSource::Mouse) {
    // Must come before mouseHeld, mouseDown and mouseUp are indexed with the id.
    if (isDownOrUp && !ValidButton(e.id)) return true;
    long t = token(2, e.id);
    if (isDownOrUp && changed.count(t)) return false;
    s.mousePos = e.position;
    s.mouseSeen = true;
    bool left = e.id == 0;
    if (e.type == RawInputType::PointerDown) {
      if (s.mouseHeld[e.id]) return true;
      s.mouseHeld[e.id] = s.mouseDown[e.id] = true;
      changed.insert(t);
      if (left && s.mouseAsTouch) TouchBegin(kMouseFinger, true, e.position);
    } else if (isDownOrUp) {
      if (!s.mouseHeld[e.id]) return true;
      s.mouseHeld[e.id] = false;
      s.mouseUp[e.id] = true;
      changed.insert(t);
      // Not tied to mouseAsTouch: a touch begun before the setting was turned off still ends, and
      // without one TouchEnd does nothing.
      if (left) TouchEnd(kMouseFinger, true, e.position, e.type == RawInputType::PointerCancel);
    } else {
      TouchMove(kMouseFinger, true, e.position);
    }
    return true;
  }
  // A finger.
  long t = token(3, e.id);
  if (isDownOrUp && changed.count(t)) return false;
  if (s.ignoredFingers.count(e.id)) {
    if (e.type == RawInputType::PointerUp || e.type == RawInputType::PointerCancel)
      s.ignoredFingers.erase(e.id);
    return true;
  }
  bool primary = false;
  if (e.type == RawInputType::PointerDown) {
    // Asked before TouchBegin, or the new finger would count itself.
    bool hadFinger = std::any_of(s.slots.begin(), s.slots.end(), [](const TouchSlot& x) { return !x.fromMouse; });
    TouchBegin(e.id, false, e.position);
    if (!FindSlot(e.id, false)) return true;
    changed.insert(t);
    // Only a finger that lands while no other is down becomes primary. With fingers 5 and 6 down
    // in that order, lifting 5 releases the button, and 6 does not take over.
    if (!hadFinger && PrimaryFinger() < 0) {
      PrimaryFinger() = e.id;
      primary = true;
      // The primary finger presses mouse button 0 (no second touch for it).
      if (!s.mouseHeld[0] && !changed.count(token(2, 0))) {
        s.mouseHeld[0] = s.mouseDown[0] = true;
        // Marked as a mouse change too, so a real press or release of button 0 later in this frame
        // waits for the next.
        changed.insert(token(2, 0));
      }
    }
  } else if (e.type == RawInputType::PointerMove) {
    TouchMove(e.id, false, e.position);
    primary = PrimaryFinger() == e.id;
  } else {
    if (!FindSlot(e.id, false)) return true;
    TouchEnd(e.id, false, e.position, e.type == RawInputType::PointerCancel);
    changed.insert(t);
    if (PrimaryFinger() == e.id) {
      primary = true;
      PrimaryFinger() = -1;
      if (s.mouseHeld[0] && !changed.count(token(2, 0))) {
        s.mouseHeld[0] = false;
        s.mouseUp[0] = true;
        changed.insert(token(2, 0));
      }
    }
  }
  if (primary) {
    s.mousePos = e.position;
    s.mouseSeen = true;
  }
  return true;
}

}  // namespace

void Input::QueueEvent(const RawInputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
  State& s = S();
  // Down and up flags, scroll and typed text last one frame; held buttons and keys carry over.
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.keysDown.clear();
  s.keysUp.clear();
  s.scroll = {};
  s.inputString.clear();
  s.textEvents.clear();
  // Touches that ended last frame are gone; the rest start the frame stationary.
  s.slots.erase(std::remove_if(s.slots.begin(), s.slots.end(),
                               [](const TouchSlot& x) {
                                 return x.touch.phase == TouchPhase::Ended || x.touch.phase == TouchPhase::Canceled;
                               }),
                s.slots.end());
  for (auto& slot : s.slots) {
    slot.lastFramePosition = slot.touch.position;
    slot.touch.phase = TouchPhase::Stationary;
  }
  std::set<long> changed;
  while (!s.queue.empty()) {
    // The refused event and those behind it wait, which keeps their order. A down, up, down of one
    // button queued together takes three frames, one change in each.
    if (!Apply(s.queue.front(), changed)) break;
    s.queue.pop_front();
  }
  s.frameTouches.clear();
  for (auto& slot : s.slots) {
    slot.touch.deltaPosition = slot.touch.position - slot.lastFramePosition;
    // Began, Ended and Canceled win over Moved, though the delta of such a touch may still be
    // non-zero.
    if (slot.touch.phase == TouchPhase::Stationary && slot.touch.deltaPosition.sqrMagnitude() > 0)
      slot.touch.phase = TouchPhase::Moved;
    s.frameTouches.push_back(slot.touch);
  }
}

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return {S().mousePos.x, S().mousePos.y, 0}; }
bool Input::mousePresent() { return S().mouseSeen; }

int Input::touchCount() { return int(S().frameTouches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = S().frameTouches;
  return i >= 0 && i < int(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().frameTouches; }
bool Input::HasFingerTouches() {
  // Reads slots, where a finger lifted this frame remains, so EventSystem::Process still takes the
  // touch path and sees the release.
  for (const auto& slot : S().slots)
    if (!slot.fromMouse) return true;
  return false;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
// Touches already down go on; only new ones are refused.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::mouseCountsAsTouch() { return S().mouseAsTouch; }
void Input::SetMouseCountsAsTouch(bool value) { S().mouseAsTouch = value; }

bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(int(k)) > 0; }
bool Input::GetKey(KeyCode k) { return S().keysHeld.count(int(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(int(k)) > 0; }
bool Input::anyKeyDown() {
  const State& s = S();
  // Mouse buttons count too, and with them a press made by the primary finger.
  return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

Vector2 Input::mouseScrollDelta() { return S().scroll; }

void Input::StartTextInput() {
  S().textInput = true;
  SdlInput::SetTextInputActive(true);
}

void Input::StopTextInput() {
  State& s = S();
  s.textInput = false;
  s.composition.clear();
  s.compositionCursor = 0;
  SdlInput::SetTextInputActive(false);
}

bool Input::textInputActive() { return S().textInput; }
const std::string& Input::inputString() { return S().inputString; }
const std::vector<TextInputEvent>& Input::textEvents() { return S().textEvents; }
const std::string& Input::compositionString() { return S().composition; }
int Input::compositionCursor() { return S().compositionCursor; }

void Input::ResetForTests() {
  S() = State{};
  // Kept outside State, so the line above does not reset it.
  PrimaryFinger() = -1;
}

}  // namespace kiln
