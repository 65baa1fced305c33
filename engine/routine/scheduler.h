// The routine scheduler: keeps every running routine and resumes those whose wait is over,
// once in the routine stage of the frame and once at its end.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace kiln {

class Behaviour;

class CoroutineState {
 public:
  Ref<Behaviour> owner;
  bool hasOwner = false;
  std::vector<Routine> stack;  // the started routine at the bottom, nested ones above
  bool finished = false;
  bool stopped = false;
  int running = 0;  // > 0 while one of its routines executes
  // Routines of the same owner started while this one ran: they end when it is stopped.
  std::vector<std::weak_ptr<CoroutineState>> nested;
};

class Scheduler {
 public:
  enum class Stage { Update, EndOfFrame };

  // Starts a routine for owner (may be null for engine-owned routines); runs its first step.
  // A routine started for the same owner while one of its routines runs is nested in that one.
  static CoroutineHandle Start(Behaviour* owner, Routine routine);
  // Stops the routine and, depth first, every routine nested in it. Routines that end on their
  // own leave their nested routines running.
  static void Stop(const CoroutineHandle& h);
  static void StopAll(const Behaviour* owner);
  // Resumes the routines whose waits are over; called by the player loop.
  static void Tick(Stage stage);
  // False when the scheduler keeps no routine: the frame then skips its ticks.
  static bool HasRoutines() { return kept_ > 0; }
  static size_t Count();
  static void Reset();

 private:
  static inline size_t kept_ = 0;  // routines kept, running or ended and not yet forgotten
};

}  // namespace kiln
