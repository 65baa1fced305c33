// The events of scene objects. The numbers are stored in scene files (as slot keys of
// animations, particles and sounds) and never change; 10 to 15 have no name.
#pragma once

#include <cstdint>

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
};

}  // namespace Vellum
