#include "engine/core/update_list.h"

#include <algorithm>

namespace kiln {

void UpdateList::Add(Behaviour* b) {
  if (b->updateSlot_[which_] >= 0) return;
  if (looping_ > 0) {
    if (std::find(joining_.begin(), joining_.end(), b) == joining_.end()) joining_.push_back(b);
    return;
  }
  size_t at = members_.size();
  if (!members_.empty() && members_.back()->startedOrder_ > b->startedOrder_)
    at = static_cast<size_t>(std::upper_bound(members_.begin(), members_.end(), b->startedOrder_,
                                              [](int order, const Behaviour* x) { return order < x->startedOrder_; }) -
                             members_.begin());
  members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(at), b);
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), Live(b) ? b : nullptr);
  for (size_t i = at; i < members_.size(); ++i) members_[i]->updateSlot_[which_] = static_cast<int32_t>(i);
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
    members_[w] = b;
    slots_[w] = slots_[i];
    b->updateSlot_[which_] = static_cast<int32_t>(w);
    ++w;
  }
  members_.resize(w);
  slots_.resize(w);
  joining_.erase(std::remove_if(joining_.begin(), joining_.end(), [](const Behaviour* b) { return b->destroyed(); }),
                 joining_.end());
}

void UpdateList::Clear() {
  for (Behaviour* b : members_) b->updateSlot_[which_] = -1;
  members_.clear();
  joining_.clear();
  if (looping_ > 0) {
    // The running loop still reads the slots: empty them, drop them when it ends.
    std::fill(slots_.begin(), slots_.end(), nullptr);
    clearAfterLoop_ = true;
    return;
  }
  slots_.clear();
}

void UpdateList::EndLoop() {
  if (clearAfterLoop_) {
    clearAfterLoop_ = false;
    slots_.resize(members_.size());
  }
  std::vector<Behaviour*> joining;
  joining.swap(joining_);
  for (Behaviour* b : joining) Add(b);
}

}  // namespace kiln
