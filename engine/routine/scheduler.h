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
};

class Scheduler {
 public:
  enum class Stage { Update, EndOfFrame };

  // Starts a routine for owner (may be null for engine-owned routines); runs its first step.
  static CoroutineHandle Start(Behaviour* owner, Routine routine);
  static void Stop(const CoroutineHandle& h);
  static void StopAll(const Behaviour* owner);
  // Resumes the routines whose waits are over; called by the player loop.
  static void Tick(Stage stage);
  static size_t Count();
  static void Reset();
};

}  // namespace kiln
