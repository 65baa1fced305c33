// The events of scene objects. The numbers are stored in scene files (as slot keys of
// animations, particles and sounds) and never change; 10 to 15 have no name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/field_table.h"

namespace Vellum {

// Holds the enumeration so that PlayObj::Event, PlayObj::CLICK and PlayObjEvent::CLICK all name
// the same values; PlayObj derives from it.
struct PlayObjEvent {
  enum Event : int32_t {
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
  // The name of an event ("CLICK"), or its number as text for the unnamed values.
  static const char* Name(Event e);
  // The event of a name ("CLICK"); false for a text that names none.
  static bool FromName(const std::string& name, Event& e);
};

}  // namespace Vellum

namespace kiln {

// Scene files name an event by its number (7) or its name ("CLICK"); files are written with
// numbers, as before.
template <>
struct FieldIO<Vellum::PlayObjEvent::Event> {
  static bool Read(const Json& j, Vellum::PlayObjEvent::Event& v, FieldContext& ctx);
  static Json Write(const Vellum::PlayObjEvent::Event& v, FieldContext&) { return static_cast<int32_t>(v); }
};

}  // namespace kiln
