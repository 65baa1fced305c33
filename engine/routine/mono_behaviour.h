// MonoBehaviour: the behaviour base of game code, with routines and delayed calls. Routines
// stop when the object is deactivated or destroyed; disabling the behaviour alone keeps them.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/routine/time.h"

namespace kiln {

class MonoBehaviour : public Behaviour {
  KILN_COMPONENT(MonoBehaviour, Behaviour)

 public:
  CoroutineHandle StartCoroutine(Routine r) { return Scheduler::Start(this, std::move(r)); }
  void StopCoroutine(const CoroutineHandle& h) { Scheduler::Stop(h); }
  void StopAllCoroutines() { Scheduler::StopAll(this); }

  // Calls fn after `seconds` of scaled time (routine-based; stops with the routines).
  CoroutineHandle Invoke(std::function<void()> fn, float seconds);
  // Calls fn after `delay`, then every `period` seconds.
  CoroutineHandle InvokeRepeating(std::function<void()> fn, float delay, float period);

 protected:
  void OnStopRunning() override { StopAllCoroutines(); }
};

}  // namespace kiln
