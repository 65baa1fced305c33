// UpdateList: the started behaviours that take one per-frame callback (FixedUpdate, Update or
// LateUpdate), in execution order. A member keeps its place for as long as it lives; while it
// does not run (disabled, object inactive, destroyed) its slot is empty, so the frame loop calls
// whatever is in the slots and reads no flag of the behaviours. The world fills and empties a
// slot the moment a behaviour starts or stops running, also during the loop: a behaviour
// disabled by an earlier one's update is skipped in the same frame, one enabled again before its
// turn still runs. Destroyed members leave at Compact, which the world runs before it frees them.
//
// The slots never move while a loop runs: a member added meanwhile joins when the loop ends,
// and a clear only empties the slots until then (the world does not compact during a loop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/callback_run.h"
#include "engine/core/component.h"

namespace kiln {

class UpdateList {
 public:
  // `which` names the slot index this list keeps in each member (one per callback kind); when a
  // callback throws, `failed(b, what)` runs inside the handler (it may rethrow to read the
  // exception) and the loop goes on with the next member.
  UpdateList(int which, void (*failed)(Behaviour* b, const char* what), const char* what);
  UpdateList(const UpdateList&) = delete;
  UpdateList& operator=(const UpdateList&) = delete;

  // Adds a started behaviour after every member of the same or a lower execution order.
  void Add(Behaviour* b);
  // Fills or empties the member's slot after its running or destroyed state changed.
  void Refresh(Behaviour* b) {
    int32_t at = b->updateSlot_[which_];
    if (at < 0) return;
    Behaviour*& slot = slots_[static_cast<size_t>(at)];
    Behaviour* now = Live(b) ? b : nullptr;
    if (slot == now) return;
    slot = now;
    if (now) {
      // The last empty slot of a one-run list is filled: its loop may leave the tests again.
      if (--empty_ == 0 && oneLoop_) filled_ = slots_.size();
    } else {
      ++empty_;
      filled_ = 0;  // a running loop tests the slots from here on
    }
  }
  // Drops the destroyed members; not while a loop runs.
  void Compact();
  void Clear();

  // Calls the list's callback on every running member in order, through loops compiled with the
  // members' classes (CallbackRun): a run of members of one class goes through that class's
  // loop, a run of mixed classes through the mixed-class loop of one of them, or the engine's
  // own where none of them has one.
  // Inline for the common list of one run, whose loop is at hand and whose bound is kept for it;
  // the others go out of line.
  void RunAll() {
    if (CallbackRun loop = oneLoop_) {
      Counted counted(*this);
      loop(slots_.data(), 0, slots_.size(), context_);
    } else if (!slots_.empty()) {
      RunRuns();
    }
  }

  bool looping() const { return looping_ > 0; }
  size_t size() const { return members_.size(); }

 private:
  // Counts a running loop; the last one to end applies what waited for it.
  struct Counted {
    UpdateList& list;
    explicit Counted(UpdateList& l) : list(l) { ++list.looping_; }
    ~Counted() {
      --list.looping_;
      if (__builtin_expect(list.afterLoop_, 0) && list.looping_ == 0) list.EndLoop();
    }
  };
  // A loop over runs sets the bound for each run: when it ends, a loop it was run from gets back
  // the bound of its own run.
  struct Looping {
    UpdateList& list;
    size_t outerFilled;
    explicit Looping(UpdateList& l) : list(l), outerFilled(l.filled_) { ++list.looping_; }
    ~Looping() {
      list.filled_ = list.empty_ ? 0 : outerFilled;
      if (--list.looping_ == 0 && list.afterLoop_) list.EndLoop();
    }
  };

  static bool Live(const Behaviour* b) { return b->running_ && !b->destroyed(); }
  void EndLoop();
  // Splits the slots into runs of one class loop (or of none), after the members changed.
  void BuildRuns();
  // Adds the member appended at `index` to the runs.
  void AppendToRuns(size_t index);

  // Consecutive slots up to `end` that `loop` calls (null: anyLoop_).
  struct Run {
    size_t end;
    CallbackRun loop;
    bool mixed = false;  // members of more than one class (or of one without its own loop)
  };
  // Calls the members of a run from slot `at` on.
  void RunFrom(const Run& run, size_t at) {
    filled_ = empty_ ? 0 : run.end;
    (run.loop ? run.loop : anyLoop_)(slots_.data(), at, run.end, context_);
  }
  // Calls the runs in order, after making them again if the members changed.
  void RunRuns();
  // Notes the loop of the only run, after the runs changed (null while they are stale or many),
  // and outside loops the bound that goes with it.
  void NoteOneRun() {
    oneLoop_ = !runsStale_ && runs_.size() == 1 ? (runs_[0].loop ? runs_[0].loop : anyLoop_) : nullptr;
    if (looping_ == 0) filled_ = oneLoop_ && empty_ == 0 ? slots_.size() : 0;
  }

  // What a loop reads first.
  CallbackRun oneLoop_ = nullptr;    // the loop of the only run, while the runs are fresh
  std::vector<Behaviour*> slots_;    // members_[i] while it runs, else null
  std::vector<Run> runs_;            // covers the slots; made again outside loops only
  size_t empty_ = 0;                 // empty slots
  // While no slot is empty: the end of the running run of a list of runs, or of the slots of a
  // list of one run (whether it runs or not); else 0.
  size_t filled_ = 0;
  const RunContext context_;
  CallbackRun anyLoop_;              // calls the callback through each member
  int looping_ = 0;
  bool afterLoop_ = false;           // a clear or members joining wait for the loop's end
  bool clearAfterLoop_ = false;
  bool runsStale_ = false;
  int which_;
  std::vector<Behaviour*> joining_;  // added while a loop ran
  std::vector<Behaviour*> members_;  // every member, in execution order
  std::vector<CallbackLoops> loops_;  // the class loops of each member
};

}  // namespace kiln
