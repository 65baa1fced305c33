#include "scene/play_obj_event.h"

#include <string>

namespace Vellum {

const char* PlayObjEvent::Name(Event e) {
  switch (e) {
    case NONE: return "NONE";
    case HOLD: return "HOLD";
    case TOUCH_START: return "TOUCH_START";
    case TOUCH_END: return "TOUCH_END";
    case START: return "START";
    case END: return "END";
    case IDLE: return "IDLE";
    case CLICK: return "CLICK";
    case CORRECT: return "CORRECT";
    case WRONG: return "WRONG";
    case INTERACTIVE: return "INTERACTIVE";
    case ON_SNAP: return "ON_SNAP";
    case ON_ERASE: return "ON_ERASE";
    case CODE_ANI: return "CODE_ANI";
    case PERFECT: return "PERFECT";
  }
  static thread_local std::string text;
  text = std::to_string(static_cast<int>(e));
  return text.c_str();
}

}  // namespace Vellum
