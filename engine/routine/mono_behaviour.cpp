/*
 * Keeps named routines and delayed calls for one behaviour on top of Scheduler. A delayed call is
 * itself a small coroutine owned by this behaviour, so stopping the owner's routines cancels it
 * too. named_ and invokes_ only index handles by name; an ended handle stays there until a later
 * call drops it.
 */
#include "engine/routine/mono_behaviour.h"

#include <algorithm>

namespace kiln {

KILN_REGISTER(MonoBehaviour)

namespace {

// fn is taken by value so that the coroutine frame owns it across the wait; a reference could
// dangle by then.
Routine InvokeAfter(std::function<void()> fn, float seconds, bool realtime) {
  if (realtime) co_await WaitForSecondsRealtime{seconds};
  else co_await WaitForSeconds{seconds};
  fn();
}

Routine InvokeEvery(std::function<void()> fn, float delay, float period) {
  co_await WaitForSeconds{delay};
  for (;;) {
    fn();
    // The next wait counts from the frame that ran fn, so lateness carries over: a call due at
    // 1.00 that runs at 1.02 is followed, with period 0.5, by one due at 1.52.
    if (period <= 0) co_await NextFrame{};
    else co_await WaitForSeconds{period};
  }
}

}  // namespace

void MonoBehaviour::Prune(std::vector<CoroutineHandle>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const CoroutineHandle& h) { return h.done(); }), v.end());
}

bool MonoBehaviour::AnyRunning(Handles& map, const std::string& name) {
  auto it = map.find(name);
  if (it == map.end()) return false;
  Prune(it->second);
  if (it->second.empty()) {
    map.erase(it);
    return false;
  }
  return true;
}

CoroutineHandle MonoBehaviour::StartCoroutine(const std::string& name, Routine r) {
  CoroutineHandle h = Scheduler::Start(this, std::move(r));
  // Start has already run the first step, so the routine may have ended; only one still pending is
  // recorded.
  if (h && !h.done()) {
    auto& v = named_[name];
    Prune(v);
    v.push_back(h);
  }
  return h;
}

void MonoBehaviour::StopCoroutine(const std::string& name) {
  auto it = named_.find(name);
  if (it == named_.end()) return;
  std::vector<CoroutineHandle> handles;
  // The list leaves the map first: stopping can destroy coroutine frames, and the destructors of
  // what they hold could call back into this map.
  handles.swap(it->second);
  named_.erase(it);
  for (auto& h : handles) Scheduler::Stop(h);
}

void MonoBehaviour::StopAllCoroutines() {
  Scheduler::StopAll(this);
  named_.clear();
  invokes_.clear();
}

bool MonoBehaviour::IsCoroutineRunning(const std::string& name) { return AnyRunning(named_, name); }

CoroutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float seconds, bool realtime) {
  return Invoke(std::string(), std::move(fn), seconds, realtime);
}

CoroutineHandle MonoBehaviour::Invoke(const std::string& name, std::function<void()> fn, float seconds, bool realtime) {
  // An empty function is refused here; otherwise it would throw when the delay ends.
  if (!fn) return {};
  CoroutineHandle h = Scheduler::Start(this, InvokeAfter(std::move(fn), seconds, realtime));
  if (h && !h.done()) {
    auto& v = invokes_[name];
    Prune(v);
    v.push_back(h);
  }
  return h;
}

CoroutineHandle MonoBehaviour::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  if (!fn) return {};
  CoroutineHandle h = Scheduler::Start(this, InvokeEvery(std::move(fn), delay, period));
  if (h && !h.done()) invokes_[std::string()].push_back(h);
  return h;
}

void MonoBehaviour::CancelInvoke(const std::string& name) {
  auto it = invokes_.find(name);
  if (it == invokes_.end()) return;
  std::vector<CoroutineHandle> handles;
  handles.swap(it->second);
  invokes_.erase(it);
  for (auto& h : handles) Scheduler::Stop(h);
}

void MonoBehaviour::CancelInvoke() {
  Handles all;
  all.swap(invokes_);
  for (auto& [name, handles] : all)
    for (auto& h : handles) Scheduler::Stop(h);
}

bool MonoBehaviour::IsInvoking(const std::string& name) { return AnyRunning(invokes_, name); }

}  // namespace kiln
