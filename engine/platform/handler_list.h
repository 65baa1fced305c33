#pragma once
// HandlerList: the subscribers of one event, safe from any thread. Adding and removing swap the
// whole list by an atomic compare-and-swap, so raising never takes a lock and a handler added or
// removed while the event runs takes effect from the next raise. Raise calls the handlers on
// the calling thread; RaiseOnMainThread posts one call to MainThread::Post that raises there.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/tasks.h"

namespace kiln {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerList() : list_(std::make_shared<const List>()) {}
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  // Returns the id that removes this handler again.
  int Add(Handler handler) {
    int id = next_id_.fetch_add(1) + 1;
    // Copied, not moved: a lost compare-and-swap runs the edit again.
    Swap([&](List& list) { list.push_back({id, handler}); });
    return id;
  }
  // False when no handler has this id.
  bool Remove(int id) {
    bool found = false;
    Swap([&](List& list) {
      found = std::erase_if(list, [id](const Entry& e) { return e.first == id; }) > 0;
    });
    return found;
  }
  void Clear() {
    Swap([](List& list) { list.clear(); });
  }
  bool Contains(int id) const {
    for (const Entry& e : *list_.load())
      if (e.first == id) return true;
    return false;
  }
  int Count() const { return static_cast<int>(list_.load()->size()); }
  bool Empty() const { return list_.load()->empty(); }

  // Calls every handler of the list as it stands now, in the order added. False when there
  // were none.
  bool Raise(Args... args) const {
    std::shared_ptr<const List> list = list_.load();
    for (const Entry& e : *list)
      if (e.second) e.second(args...);
    return !list->empty();
  }
  // Raises on the main thread at its next drain, with the handlers subscribed then. The list
  // must outlive the posted call (event lists are static or owned by a long-lived facade).
  void RaiseOnMainThread(Args... args) const {
    MainThread::Post([this, tuple = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
      std::apply([this](auto&... a) { Raise(a...); }, tuple);
    });
  }

 private:
  using Entry = std::pair<int, Handler>;
  using List = std::vector<Entry>;

  template <class Edit>
  void Swap(Edit edit) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*old);
      edit(*next);
      if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<int> next_id_{0};
};

}  // namespace kiln
