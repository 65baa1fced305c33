// MonoBehaviour: the behaviour base of game code, with routines and delayed calls. Routines
// stop when the object is deactivated or destroyed; disabling the behaviour alone keeps them.
//
// Routines may be started under a name and stopped by it (every routine of that name on this
// behaviour). Stopping a routine also stops the routines it started on this behaviour while it
// ran (its nested routines), and those nested in them.
//
// Invoke calls a function after a delay of scaled time, or of real time (keeps going at time
// scale 0); one pending call is cancelled by its handle, or every call of a name by the name.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/routine/time.h"

namespace kiln {

class MonoBehaviour : public Behaviour {
  KILN_COMPONENT(MonoBehaviour, Behaviour)

 public:
  CoroutineHandle StartCoroutine(Routine r) { return Scheduler::Start(this, std::move(r)); }
  // Starts a routine under `name` (several may run under one name).
  CoroutineHandle StartCoroutine(const std::string& name, Routine r);
  void StopCoroutine(const CoroutineHandle& h) { Scheduler::Stop(h); }
  // Stops every routine started under `name`.
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();
  // True while a routine started under `name` runs.
  bool IsCoroutineRunning(const std::string& name);

  // Calls fn after `seconds` of scaled time, or of real time when `realtime` (routine-based;
  // stops with the routines).
  CoroutineHandle Invoke(std::function<void()> fn, float seconds, bool realtime = false);
  // The same under a name, for CancelInvoke(name) and IsInvoking(name).
  CoroutineHandle Invoke(const std::string& name, std::function<void()> fn, float seconds, bool realtime = false);
  CoroutineHandle InvokeRealtime(std::function<void()> fn, float seconds) { return Invoke(std::move(fn), seconds, true); }
  // Calls fn after `delay`, then every `period` seconds.
  CoroutineHandle InvokeRepeating(std::function<void()> fn, float delay, float period);
  // Cancels one pending call (no effect once it ran).
  void CancelInvoke(const CoroutineHandle& h) { Scheduler::Stop(h); }
  // Cancels every pending call of `name`.
  void CancelInvoke(const std::string& name);
  // Cancels every pending call of this behaviour (Invoke and InvokeRepeating).
  void CancelInvoke();
  bool IsInvoking(const std::string& name);

 protected:
  void OnStopRunning() override { StopAllCoroutines(); }

 private:
  using Handles = std::unordered_map<std::string, std::vector<CoroutineHandle>>;
  static void Prune(std::vector<CoroutineHandle>& v);
  static bool AnyRunning(Handles& map, const std::string& name);
  Handles named_;
  Handles invokes_;  // "" holds the calls made without a name
};

}  // namespace kiln
