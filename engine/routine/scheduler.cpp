/*
 * Drives coroutines from frame to frame. A started routine gets one CoroutineState, whose stack
 * holds it and the routines it awaits directly, with the innermost on top. Awaiting something
 * writes a WaitState into the promise; Drive tests it with Ready and resumes the top routine until
 * a wait does not hold or the stack is empty. Tick drives the kept states for a stage, then
 * forgets the ended ones. Stopping sets a flag first, and frames are freed only when none of the
 * state's code is executing.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace kiln {

namespace {

// states and owners must grow and shrink together, since StopAll matches them by index. The raw
// owner pointers are only compared, not dereferenced.
struct SchedulerState {
  std::vector<std::shared_ptr<CoroutineState>> states;
  std::vector<const Behaviour*> owners;  // parallel to states: the raw owner for StopAll
  std::vector<CoroutineState*> runningStack;  // states whose routines execute now, innermost last
};

SchedulerState& SS() {
  // Allocated and not freed, so no coroutine frame is destroyed during static destruction at exit.
  static SchedulerState* s = new SchedulerState();
  return *s;
}

bool Ready(const WaitState& w, Scheduler::Stage stage) {
  int frame = Time::frameCount();
  switch (w.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      // The frame test makes a wait last at least until the next frame: one set in frame 10 can
      // end in 11 at the earliest, even for zero seconds.
      return stage == Scheduler::Stage::Update && frame > w.frame;
    case WaitKind::EndOfFrame:
      return stage == Scheduler::Stage::EndOfFrame;
    case WaitKind::Seconds:
      // The tolerance absorbs rounding in summed deltas: ten additions of 0.1 give
      // 0.9999999999999999, which would otherwise miss a deadline of 1.0 by a frame.
      return stage == Scheduler::Stage::Update && frame > w.frame && Time::timeAsDouble() >= w.until - 1e-9;
    case WaitKind::Realtime:
      return stage == Scheduler::Stage::Update && frame > w.frame && Time::realtimeSinceStartupAsDouble() >= w.until - 1e-9;
    case WaitKind::Until:
      return stage == Scheduler::Stage::Update && frame > w.frame && w.predicate && w.predicate();
    case WaitKind::While:
      return stage == Scheduler::Stage::Update && frame > w.frame && !(w.predicate && w.predicate());
    case WaitKind::Nested:
      // A nested wait is not polled; Drive clears it when the awaited routine above it is popped.
      return false;
    case WaitKind::Handle:
      return !w.other || w.other->finished || w.other->stopped;
  }
  return false;
}

void ClearIfIdle(CoroutineState& s) {
  // Destroying a coroutine that is executing is undefined behaviour, so a routine that stops
  // itself keeps its frame until Drive regains control.
  if (s.running == 0) s.stack.clear();
}

// Stops a state and the states nested in it.
// A routine that already ended on its own leaves its nested routines running.
void StopTree(CoroutineState& s, int depth = 0) {
  if (depth > 256 || s.finished) return;  // a cycle cannot form, but stay bounded
  // The flag is set and the list moved out before anything is destroyed, so a destructor that
  // calls Stop again finds no nested work left to repeat.
  s.stopped = true;
  std::vector<std::weak_ptr<CoroutineState>> nested;
  nested.swap(s.nested);
  for (auto& w : nested)
    if (auto n = w.lock(); n && !n->stopped && !n->finished) StopTree(*n, depth + 1);
  ClearIfIdle(s);
}

void LogError(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("Routine threw: ") + ex.what());
  } catch (...) {
    Debug::LogError("Routine threw");
  }
}

void Drive(const std::shared_ptr<CoroutineState>& s, Scheduler::Stage stage) {
  while (!s->stopped && !s->stack.empty()) {
    Routine::Handle h = s->stack.back().handle();
    if (!h || h.done()) {
      // An exception ends only the routine that threw; its caller resumes as if the awaited
      // routine had returned normally.
      if (h && h.promise().error) LogError(h.promise().error);
      s->stack.pop_back();
      if (s->stack.empty()) break;
      s->stack.back().handle().promise().wait = WaitState{};  // the caller waited on it
      continue;
    }
    if (!Ready(h.promise().wait, stage)) return;
    // Cleared before resuming, because the routine records its next wait during resume and a later
    // reset would wipe it.
    h.promise().wait = WaitState{};
    ++s->running;
    SS().runningStack.push_back(s.get());
    h.resume();
    SS().runningStack.pop_back();
    --s->running;
  }
  if (s->stack.empty()) s->finished = true;
  // Frees the stack that a stop during resume had to leave in place.
  if (s->stopped) ClearIfIdle(*s);
}

void SetWait(Routine::Handle h, WaitState w) {
  w.frame = Time::frameCount();
  h.promise().wait = std::move(w);
}

}  // namespace

std::coroutine_handle<> Routine::await_suspend(Handle caller) {
  CoroutineState* state = caller.promise().state;
  // The handle is saved because the move below empties h_. The stack then owns the child, and
  // returning its handle runs its first step within the same resume.
  Handle child = h_;
  if (!state) {
    Debug::LogError("Routine: a routine can only be awaited inside a started routine");
    return caller;
  }
  SetWait(caller, WaitState{WaitKind::Nested});
  child.promise().state = state;
  state->stack.push_back(std::move(*this));
  return child;
}

void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, {WaitKind::NextFrame}); }
void EndOfFrame::await_suspend(Routine::Handle h) const { SetWait(h, {WaitKind::EndOfFrame}); }
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  WaitState w{WaitKind::Seconds};
  w.until = Time::timeAsDouble() + seconds;
  SetWait(h, std::move(w));
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  WaitState w{WaitKind::Realtime};
  w.until = Time::realtimeSinceStartupAsDouble() + seconds;
  SetWait(h, std::move(w));
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  WaitState w{WaitKind::Until};
  w.predicate = predicate;
  SetWait(h, std::move(w));
}
void WaitWhile::await_suspend(Routine::Handle h) const {
  WaitState w{WaitKind::While};
  w.predicate = predicate;
  SetWait(h, std::move(w));
}

bool CoroutineHandle::done() const { return !state_ || state_->finished || state_->stopped; }

void CoroutineHandle::await_suspend(Routine::Handle h) const {
  WaitState w{WaitKind::Handle};
  // Sharing the state keeps its finished and stopped flags readable after Tick has forgotten the
  // routine.
  w.other = state_;
  SetWait(h, std::move(w));
}

CoroutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner && (owner->destroyed() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
    Debug::LogWarning("StartCoroutine: \"" + (owner->gameObject() ? owner->gameObject()->name : std::string("?")) +
                      "\" is inactive or destroyed; the routine does not start");
    return {};
  }
  auto s = std::make_shared<CoroutineState>();
  s->owner.reset(owner);
  s->hasOwner = owner != nullptr;
  routine.handle().promise().state = s.get();
  s->stack.push_back(std::move(routine));
  // Nested only in a routine of the same owner: a routine that asks another behaviour to start
  // one does not own it.
  if (!SS().runningStack.empty() && SS().runningStack.back()->owner.get() == owner && owner) {
    CoroutineState* parent = SS().runningStack.back();
    auto& nested = parent->nested;
    nested.erase(std::remove_if(nested.begin(), nested.end(), [](const auto& w) { return w.expired(); }), nested.end());
    nested.push_back(s);
  }
  // Registered before its first step, so a StopAll called from within that step finds it.
  SS().states.push_back(s);
  SS().owners.push_back(owner);
  kept_ = SS().states.size();
  Drive(s, Stage::Update);
  return CoroutineHandle(s);
}

void Scheduler::Stop(const CoroutineHandle& h) {
  if (!h.state()) return;
  StopTree(*h.state());
}

void Scheduler::StopAll(const Behaviour* owner) {
  auto& ss = SS();
  for (size_t i = 0; i < ss.states.size(); ++i)
    if (ss.owners[i] == owner) StopTree(*ss.states[i]);
}

void Scheduler::Tick(Stage stage) {
  auto& ss = SS();
  if (ss.states.empty()) return;
  // The count is fixed up front: with 3 kept routines, a fourth started during this pass has
  // already run its first step and is next driven by a later Tick.
  size_t n = ss.states.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<CoroutineState> s = ss.states[i];
    if (s->finished || s->stopped) continue;
    // hasOwner tells a routine whose owner is gone from one started without an owner, which keeps
    // running.
    if (s->hasOwner && !s->owner) {
      StopTree(*s);
      continue;
    }
    Drive(s, stage);
  }
  // Forget ended routines.
  size_t w = 0;
  for (size_t i = 0; i < ss.states.size(); ++i) {
    auto& s = ss.states[i];
    // Survivors move down in order: if the first of three has ended, the others take slots 0 and 1
    // and w ends at 2.
    if ((s->finished || s->stopped) && s->running == 0) {
      s->stack.clear();
      continue;
    }
    ss.states[w] = std::move(ss.states[i]);
    ss.owners[w] = ss.owners[i];
    ++w;
  }
  ss.states.resize(w);
  ss.owners.resize(w);
  kept_ = w;
}

size_t Scheduler::Count() {
  // Ended routines not yet forgotten are left out, so this can be lower than kept_.
  size_t n = 0;
  for (auto& s : SS().states)
    if (!s->finished && !s->stopped) ++n;
  return n;
}

void Scheduler::Reset() {
  for (auto& s : SS().states) {
    // Handles held elsewhere then report done().
    s->stopped = true;
    ClearIfIdle(*s);
  }
  SS().states.clear();
  SS().owners.clear();
  kept_ = 0;
}

}  // namespace kiln
