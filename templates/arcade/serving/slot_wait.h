// Waits of the arcade templates on a scene object's animation slot: a routine that goes on
// once the slot has stopped playing (looping slots are not waited for). A slot that never
// ends, an object that is gone or switched off ends the wait with a log line, so a scene
// never hangs on it.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "scene/play_obj.h"

namespace Vellum {

// Seconds of scaled time after which a wait on a slot gives up.
inline constexpr float SLOT_WAIT_CAP = 10;

// `who` names the caller in the log line ("Template48::NewOrder").
kiln::Routine WaitForSlot(kiln::Ref<PlayObj> obj, PlayObjEvent::Event key, std::string who);

}  // namespace Vellum
