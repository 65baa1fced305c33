/*
 * Turns SDL events into raw input events in screen pixels with the origin at the bottom left.
 * Translate does the conversion and appends to a list, and Queue passes that list on to Input. The
 * one state kept between events is the map from SDL finger ids to small ids, which a finger down
 * fills and a finger up empties. Events therefore have to go through once each and in the order
 * SDL gives them.
 */
#include "engine/input/sdl_input.h"

#include <cstring>
#include <map>

#include "engine/input/input.h"

namespace kiln {
namespace {

// SDL finger ids are large numbers; the game sees small ids, the lowest free one first.
std::map<SDL_FingerID, int>& Fingers() {
  static std::map<SDL_FingerID, int> m;
  return m;
}

// Returns the small id of a finger, or -1 when it is unknown and allocate is false.
int FingerFor(SDL_FingerID id, bool allocate) {
  auto& m = Fingers();
  auto it = m.find(id);
  if (it != m.end()) return it->second;
  if (!allocate) return -1;
  int free = 0;
  // The map is sorted by SDL id and not by small id, so the scan restarts after each hit. With 0
  // and 2 taken, free goes to 1, the next pass finds no match, and the new finger gets 1.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [k, v] : m)
      if (v == free) { taken = true; ++free; break; }
  }
  m[id] = free;
  return free;
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2. Other
// buttons give -1 and are dropped by Translate.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

KeyCode SdlInput::KeyFromSdl(SDL_Keycode k) {
  // The range checks need consecutive values both in SDL and in KeyCode.
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

void SdlInput::Translate(const SDL_Event& e, int ww, int wh, int sw, int sh, std::vector<RawInputEvent>& out) {
  // Mouse positions arrive in window units, and y counts from the top. With an 800x600 window and
  // a 1600x1200 screen, the point (100, 50) becomes (200, 1100). A window size of 0 falls back to
  // a scale of 1 to avoid dividing by zero.
  float sx = ww > 0 ? float(sw) / float(ww) : 1.0f;
  float sy = wh > 0 ? float(sh) / float(wh) : 1.0f;
  auto windowPoint = [&](float x, float y) { return Vector2{x * sx, float(sh) - y * sy}; };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as a mouse event with this id. The finger events already cover
      // it, so letting it through would count the touch twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back(RawInputEvent::MouseMove(windowPoint(float(e.motion.x), float(e.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MouseButton(e.button.button);
      if (b < 0) return;
      Vector2 p = windowPoint(float(e.button.x), float(e.button.y));
      out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::MouseDown(p, b) : RawInputEvent::MouseUp(p, b));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window.
      Vector2 p{e.tfinger.x * float(sw), float(sh) - e.tfinger.y * float(sh)};
      // Only a finger down may allocate an id. A move or lift of an unknown finger gets -1 and is
      // dropped.
      int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      RawInputType t = e.type == SDL_FINGERDOWN ? RawInputType::PointerDown
                       : e.type == SDL_FINGERUP ? RawInputType::PointerUp : RawInputType::PointerMove;
      out.push_back(RawInputEvent::Finger(t, id, p));
      // Freed only after the id was used for the up event; the next finger down can then take it
      // again.
      if (e.type == SDL_FINGERUP) Fingers().erase(e.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return;
      // Repeats go out as their own type, so a held key does not look like a new press.
      if (e.key.repeat) {
        if (e.type == SDL_KEYDOWN) out.push_back(RawInputEvent::Key(RawInputType::KeyRepeat, k));
        return;
      }
      out.push_back(RawInputEvent::Key(e.type == SDL_KEYDOWN ? RawInputType::KeyDown : RawInputType::KeyUp, k));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float dx = float(e.wheel.x), dy = float(e.wheel.y);
      // With a flipped direction SDL reports the steps with the opposite sign, so both axes are
      // negated back.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { dx = -dx; dy = -dy; }
      if (dx != 0 || dy != 0) out.push_back(RawInputEvent::Scroll({dx, dy}));
      return;
    }
    case SDL_TEXTINPUT:
      // strnlen keeps the read inside SDL's fixed-size array even if the text has no terminator.
      out.push_back(RawInputEvent::TextInput(std::string(e.text.text, strnlen(e.text.text, sizeof(e.text.text)))));
      return;
    case SDL_TEXTEDITING:
      out.push_back(RawInputEvent::Composition(std::string(e.edit.text, strnlen(e.edit.text, sizeof(e.edit.text))),
                                               e.edit.start));
      return;
    default:
      return;
  }
}

void SdlInput::Queue(const SDL_Event& e, int ww, int wh, int sw, int sh) {
  std::vector<RawInputEvent> out;
  Translate(e, ww, wh, sw, sh, out);
  for (const auto& r : out) Input::QueueEvent(r);
}

void SdlInput::SetTextInputActive(bool on) {
  // Without SDL video, as in a headless run, there is nothing to switch.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// Forgets fingers still held, so the next finger down starts at id 0 again.
void SdlInput::ResetForTests() { Fingers().clear(); }

}  // namespace kiln
