// The event keys of scene objects that name animation and particle slots: the scene object's
// own event enumeration (the numbers are stored in scenes and never change).
#pragma once

#include "scene/play_obj_event.h"

namespace Quorvik {

using EventKey = Vellum::PlayObjEvent::Event;

}  // namespace Quorvik
