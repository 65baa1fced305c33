/*
 * Converts scene object events between enum value, name and JSON. FromName finds a value by
 * comparing the text with Name, so a new named event must be added to both the switch and the
 * candidate list. The JSON reader tries names first, then numbers.
 */
#include "scene/play_obj_event.h"

#include <string>

#include "engine/data/field_io.h"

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
  // Unnamed values share one buffer per thread: the text for 12 ("12") is overwritten by the next
  // unnamed value, so copy it before calling again.
  static thread_local std::string text;
  text = std::to_string(static_cast<int>(e));
  return text.c_str();
}

bool PlayObjEvent::FromName(const std::string& name, Event& e) {
  for (Event candidate : {NONE, HOLD, TOUCH_START, TOUCH_END, START, END, IDLE, CLICK, CORRECT, WRONG, INTERACTIVE,
                          ON_SNAP, ON_ERASE, CODE_ANI, PERFECT})
    if (name == Name(candidate)) {
      e = candidate;
      return true;
    }
  return false;
}

}  // namespace Vellum

namespace kiln {

bool FieldIO<Vellum::PlayObjEvent::Event>::Read(const Json& j, Vellum::PlayObjEvent::Event& v, FieldContext& ctx) {
  if (j.is_string() && Vellum::PlayObjEvent::FromName(j.get<std::string>(), v)) return true;
  if (j.is_string() && !LenientNumber(j)) {
    ctx.Warn("\"" + j.get<std::string>() + "\" names no event (CLICK, TOUCH_START, ...)");
    return false;
  }
  // From here v is written only after the integer read succeeds; unnamed numbers such as 12 are
  // accepted too.
  int32_t n = static_cast<int32_t>(v);
  if (!FieldIO<int32_t>::Read(j, n, ctx)) return false;
  v = static_cast<Vellum::PlayObjEvent::Event>(n);
  return true;
}

}  // namespace kiln
