/*
 * Keeps behaviours in execution order and calls one per-frame callback on those that run. Members,
 * slots and class loops share one index, and runs_ cuts that range into stretches that each go
 * through a single loop. Add and Compact change the arrays and extend the runs or mark them stale;
 * RunRuns makes stale runs again before calling anything. Additions and a clear made during a loop
 * are finished by EndLoop.
 */
#include "engine/core/update_list.h"

#include <algorithm>

namespace kiln {

// context_ holds the address of filled_, so a bound lowered by Refresh or Clear reaches a loop
// already running.
UpdateList::UpdateList(int which, void (*failed)(Behaviour* b, const char* what), const char* what)
    : context_{&filled_, failed, what},
      anyLoop_(which == 0   ? &RunCallbacksOf<Behaviour, 0, false>
               : which == 1 ? &RunCallbacksOf<Behaviour, 1, false>
                            : &RunCallbacksOf<Behaviour, 2, false>),
      which_(which) {}

void UpdateList::RunRuns() {
  {
    // The scope ends before NoteOneRun, which sets the bound only once looping_ is back to 0.
    Looping looping(*this);
    if (runsStale_) BuildRuns();
    size_t at = 0;
    for (const Run& run : runs_) {
      RunFrom(run, at);
      at = run.end;
    }
  }
  NoteOneRun();  // the runs made again may be one, which keeps its bound
}

void UpdateList::Add(Behaviour* b) {
  if (b->updateSlot_[which_] >= 0) return;
  if (looping_ > 0) {
    // updateSlot_ stays negative while a behaviour waits, so the check above cannot catch a second
    // add.
    if (std::find(joining_.begin(), joining_.end(), b) == joining_.end()) joining_.push_back(b);
    afterLoop_ = true;
    return;
  }
  size_t at = members_.size();
  bool appended = true;
  // An equal order goes last: with orders 0, 0, 5 a new 0 lands at index 2 and a new 5 is
  // appended.
  if (!members_.empty() && members_.back()->startedOrder_ > b->startedOrder_)
    at = static_cast<size_t>(std::upper_bound(members_.begin(), members_.end(), b->startedOrder_,
                                              [](int order, const Behaviour* x) { return order < x->startedOrder_; }) -
                             members_.begin());
  appended = at == members_.size();
  members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(at), b);
  loops_.insert(loops_.begin() + static_cast<std::ptrdiff_t>(at), b->callbackLoops(which_));
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), Live(b) ? b : nullptr);
  if (!slots_[at]) ++empty_;
  for (size_t i = at; i < members_.size(); ++i) members_[i]->updateSlot_[which_] = static_cast<int32_t>(i);
  // Objects made one by one join at the end: their runs grow without being made again.
  if (appended && !runsStale_)
    AppendToRuns(at);
  else
    runsStale_ = true;
  NoteOneRun();
}

void UpdateList::Compact() {
  if (looping_ > 0) return;
  size_t w = 0;
  for (size_t i = 0; i < members_.size(); ++i) {
    Behaviour* b = members_[i];
    if (b->destroyed()) {
      b->updateSlot_[which_] = -1;
      continue;
    }
    // w never passes i, so no unread entry is overwritten: when B of A, B, C is destroyed, C moves
    // to index 1.
    members_[w] = b;
    slots_[w] = slots_[i];
    loops_[w] = loops_[i];
    b->updateSlot_[which_] = static_cast<int32_t>(w);
    ++w;
  }
  if (w < members_.size()) runsStale_ = true;
  empty_ = static_cast<size_t>(std::count(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(w), nullptr));
  members_.resize(w);
  slots_.resize(w);
  loops_.resize(w);
  NoteOneRun();
  joining_.erase(std::remove_if(joining_.begin(), joining_.end(), [](const Behaviour* b) { return b->destroyed(); }),
                 joining_.end());
}

void UpdateList::Clear() {
  for (Behaviour* b : members_) b->updateSlot_[which_] = -1;
  members_.clear();
  loops_.clear();
  // Additions made before the clear are dropped; one made later in the same loop still joins.
  joining_.clear();
  if (looping_ > 0) {
    // The running loop still reads the slots: empty them, drop them when it ends.
    std::fill(slots_.begin(), slots_.end(), nullptr);
    empty_ = slots_.size();
    filled_ = 0;
    clearAfterLoop_ = true;
    afterLoop_ = true;
    return;
  }
  slots_.clear();
  empty_ = 0;
  runs_.clear();
  runsStale_ = false;
  NoteOneRun();
}

void UpdateList::EndLoop() {
  afterLoop_ = false;
  if (clearAfterLoop_) {
    clearAfterLoop_ = false;
    // members_ is empty since the clear, because additions waited, so the slots shrink to none
    // while runs_ still covers the old ones.
    slots_.assign(members_.size(), nullptr);
    empty_ = slots_.size();
    runsStale_ = true;
    NoteOneRun();
  }
  std::vector<Behaviour*> joining;
  joining.swap(joining_);
  for (Behaviour* b : joining) Add(b);
}

void UpdateList::AppendToRuns(size_t index) {
  const CallbackLoops& l = loops_[index];
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (!last.mixed && l.sameClass && last.loop == l.sameClass) {
      last.end = index + 1;
      return;
    }
    if (last.mixed) {
      // The mixed run starts where the run before it ends. With classes A, B, C and another C at
      // index 3, it shrinks to end at 2 and C gets a run ending at 4.
      size_t start = runs_.size() > 1 ? runs_[runs_.size() - 2].end : 0;
      if (l.sameClass && index > start && loops_[index - 1].sameClass == l.sameClass) {
        // The one before is of the same class: it leaves the mixed run, and the two go through
        // their class's loop.
        if (index - 1 == start) {
          last = {index + 1, l.sameClass};
        } else {
          last.end = index - 1;
          runs_.push_back({index + 1, l.sameClass});
        }
        return;
      }
      last.end = index + 1;
      if (!last.loop) last.loop = l.anyClass;
      return;
    }
  }
  runs_.push_back({index + 1, l.anyClass, true});
}

void UpdateList::BuildRuns() {
  runsStale_ = false;
  runs_.clear();
  // Members of one class in a row go through its loop; a lone one joins the mixed run around it.
  size_t n = loops_.size();
  // If each class has its own loop, members of classes A, A, B, C, D, D give runs ending at 2, 4
  // and 6, the middle one mixed.
  for (size_t i = 0; i < n;) {
    CallbackRun same = loops_[i].sameClass;
    size_t end = i + 1;
    while (end < n && loops_[end].sameClass == same) ++end;
    if (same && end - i >= 2) {
      runs_.push_back({end, same});
    } else {
      if (runs_.empty() || !runs_.back().mixed) runs_.push_back({end, nullptr, true});
      Run& run = runs_.back();
      run.end = end;
      for (size_t k = i; k < end && !run.loop; ++k) run.loop = loops_[k].anyClass;
    }
    i = end;
  }
  NoteOneRun();
}

}  // namespace kiln
