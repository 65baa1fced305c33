/*
 * Routes ad events to one callback per ad kind and simulates the network behind them. Load and
 * Play queue their events, and Poll delivers them; the set of loaded kind and id pairs links the
 * two, filled by a successful load and emptied by a play.
 */
#include "engine/sdk/kid_safe_network3_sdk.h"

#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<KidSafeNetwork3Sdk, SimulatedKidSafeNetwork3Sdk> slot;
}

std::shared_ptr<KidSafeNetwork3Sdk> KidSafeNetwork3Sdk::Current() { return slot.Current(); }
void KidSafeNetwork3Sdk::Set(std::shared_ptr<KidSafeNetwork3Sdk> sdk) { slot.Set(std::move(sdk)); }

void KidSafeNetwork3Sdk::Dispatch(KidSafe3Kind kind, int placement_id, KidSafe3Event event) const {
  auto it = callbacks_.find(kind);
  if (it != callbacks_.end() && it->second) {
    // The copy keeps the running function alive if the callback replaces itself through
    // SetCallback.
    Callback cb = it->second;
    cb(placement_id, event);
  }
}

void SimulatedKidSafeNetwork3Sdk::Load(KidSafe3Kind kind, int id) {
  using L = SimulatedAdBehaviour::Load;
  const L load = behaviour.load;
  queue_.Schedule(behaviour.load_frames - 1, [this, kind, id, load] {
    if (load == L::FILL) {
      // insert reports false for a pair already present, so a second fill without a play in
      // between answers ALREADY_LOADED.
      const bool already = !loaded_.insert({kind, id}).second;
      Dispatch(kind, id, already ? KidSafe3Event::ALREADY_LOADED : KidSafe3Event::LOADED);
    } else {
      Dispatch(kind, id, load == L::NO_FILL ? KidSafe3Event::EMPTY : KidSafe3Event::FAILED_TO_LOAD);
    }
  });
}

void SimulatedKidSafeNetwork3Sdk::Play(KidSafe3Kind kind, int id) {
  // Playing uses up the ad; without one, nothing is queued and no event follows.
  if (!loaded_.erase({kind, id})) return;
  const SimulatedAdBehaviour b = behaviour;
  if (b.show_fails) {
    queue_.Schedule(0, [this, kind, id] { Dispatch(kind, id, KidSafe3Event::FAILED_TO_SHOW); });
    return;
  }
  queue_.Schedule(0, [this, kind, id] { Dispatch(kind, id, KidSafe3Event::SHOWN); });
  if (b.never_end) return;
  queue_.Schedule(b.show_frames, [this, kind, id, b] {
    // An interstitial reports ENDED regardless of reward; a video without reward goes from SHOWN
    // straight to CLOSED.
    if (kind == KidSafe3Kind::INTERSTITIAL || b.reward) Dispatch(kind, id, KidSafe3Event::ENDED);
    Dispatch(kind, id, KidSafe3Event::CLOSED);
  });
}

}  // namespace kiln
