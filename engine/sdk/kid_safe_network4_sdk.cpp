/*
 * Routes each event to its single subscribed handler and simulates interstitials and rewarded
 * videos through one shared Load and Show, told apart by a flag. A load that fills sets the loaded
 * flag when its queued answer is delivered; a show clears that flag at once and queues the events
 * that follow.
 */
#include "engine/sdk/kid_safe_network4_sdk.h"

#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<KidSafeNetwork4Sdk, SimulatedKidSafeNetwork4Sdk> slot;
}

std::shared_ptr<KidSafeNetwork4Sdk> KidSafeNetwork4Sdk::Current() { return slot.Current(); }
void KidSafeNetwork4Sdk::Set(std::shared_ptr<KidSafeNetwork4Sdk> sdk) { slot.Set(std::move(sdk)); }

void KidSafeNetwork4Sdk::Dispatch(KidSafe4Event event, const std::string& text) const {
  auto it = handlers_.find(event);
  if (it != handlers_.end() && it->second) {
    // Runs a copy, so a handler that subscribes a replacement for its own event does not destroy
    // itself while running.
    Handler h = it->second;
    h(text);
  }
}

void SimulatedKidSafeNetwork4Sdk::Load(bool video) {
  using E = KidSafe4Event;
  using L = SimulatedAdBehaviour::Load;
  // The outcome is fixed when the load is requested; changing behaviour afterwards affects only
  // later loads.
  const L load = behaviour.load;
  queue_.Schedule(behaviour.load_frames - 1, [this, video, load] {
    if (load == L::FILL) {
      (video ? video_ : interstitial_) = true;
      Dispatch(video ? E::REWARDED_VIDEO_READY : E::INTERSTITIAL_READY, "ready");
    } else if (load == L::NO_FILL) {
      Dispatch(video ? E::REWARDED_VIDEO_NO_OFFERS : E::INTERSTITIAL_NO_OFFERS, "no offers");
    } else {
      Dispatch(video ? E::REWARDED_VIDEO_LOAD_FAILED : E::INTERSTITIAL_LOAD_FAILED, "load error");
    }
  });
}

void SimulatedKidSafeNetwork4Sdk::Show(bool video) {
  using E = KidSafe4Event;
  // A reference, so clearing it below resets the member itself and a second show needs a new load.
  bool& loaded = video ? video_ : interstitial_;
  if (!loaded) return;
  loaded = false;
  const SimulatedAdBehaviour b = behaviour;
  // The network reports a refused show by closing at once without a start or a finish.
  if (b.show_fails) {
    queue_.Schedule(0, [this, video] { Dispatch(video ? E::REWARDED_VIDEO_CLOSED : E::INTERSTITIAL_CLOSED, "error"); });
    return;
  }
  queue_.Schedule(0, [this, video] {
    if (video) {
      Dispatch(E::REWARDED_VIDEO_OPENED, "");
      Dispatch(E::REWARDED_VIDEO_STARTED, "");
    } else {
      Dispatch(E::INTERSTITIAL_OPENED, "");
    }
  });
  if (b.never_end) return;
  queue_.Schedule(b.show_frames, [this, video, b] {
    // The reward comes before the close, so a handler for CLOSED can already know whether the
    // video was earned.
    if (video && b.reward) Dispatch(E::REWARDED_VIDEO_DONE, "");
    Dispatch(video ? E::REWARDED_VIDEO_CLOSED : E::INTERSTITIAL_CLOSED, "");
  });
}

}  // namespace kiln
