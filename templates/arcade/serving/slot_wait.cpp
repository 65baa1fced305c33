/*
 * Polls an animation slot once per frame and returns when it stops playing, when its object is
 * gone or inactive, or when the time cap is reached.
 */
#include "templates/arcade/serving/slot_wait.h"

#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Vellum {

kiln::Routine WaitForSlot(kiln::Ref<PlayObj> obj, PlayObjEvent::Event key, std::string who) {
  float waited = 0;
  while (true) {
    // Looked up again on every pass, because the object can be destroyed between two frames.
    PlayObj* p = obj.get();
    if (!p) {
      kiln::Debug::Log(who + ": the object is gone; not waiting for its " + PlayObj::Name(key) + " animation");
      co_return;
    }
    if (!p->gameObject()->activeInHierarchy()) {
      kiln::Debug::Log(who + ": " + p->name() + " is switched off; not waiting for its " + PlayObj::Name(key) +
                       " animation");
      co_return;
    }
    AnimationSlots* slots = p->hasAnimator() ? p->scriptedAnimator() : nullptr;
    if (!slots || !slots->HasPlayingSlot(key, false)) co_return;
    // Tested after the playing check, so a slot that ends just in time is not logged as stuck.
    if (waited >= SLOT_WAIT_CAP) {
      kiln::Debug::Log(who + ": the " + PlayObj::Name(key) + " animation of " + p->name() +
                       " still plays after 10 s; going on");
      co_return;
    }
    waited += kiln::Time::deltaTime();
    co_await kiln::NextFrame{};
  }
}

}  // namespace Vellum
