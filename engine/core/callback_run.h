// CallbackRun: a loop that calls one per-frame callback (FixedUpdate, Update or LateUpdate) on
// consecutive members of an update list. Component classes compile their loops with themselves
// (KILN_COMPONENT_IMPL), so that a loop sits beside the callbacks it calls: one for runs of
// members of exactly that class, calling the callback directly, and one for runs of mixed
// classes, calling through each member. The world hands each run of its list to one of them.
#pragma once

#include <cstddef>

namespace kiln {

class Behaviour;

// What a loop reads besides its slots. `filled` is kept by the list: while no slot of the list
// is empty it holds the run's end, and the moment one empties it drops to 0. When a callback
// throws, `failed` runs inside the handler (it may rethrow to read the exception) with the
// behaviour and `what`, and the loop goes on with the next slot.
struct RunContext {
  const size_t* filled;
  void (*failed)(Behaviour* b, const char* what);
  const char* what;
};

// Calls the callback on every filled slot in [at, end), in order; empty slots (the behaviour
// does not run now) are skipped. Slots are read one at a time, after the previous call, so a
// behaviour disabled by an earlier one's callback is skipped. Below *context.filled (read after
// every call) the slots are called without a test.
using CallbackRun = void (*)(Behaviour* const* slots, size_t at, size_t end, const RunContext& context);

// The loops of one class for one callback; null where it has none.
struct CallbackLoops {
  CallbackRun sameClass = nullptr;  // every member is exactly of the class
  CallbackRun anyClass = nullptr;   // members of any class
};

}  // namespace kiln
