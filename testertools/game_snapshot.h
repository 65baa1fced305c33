#pragma once
// The snapshot record shared by the local and the online side of the snapshot controller, and
// the small pieces around it: storage types, tester messages and thread-safe events.
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace Quorvik::SavedDataManager {

enum class SnapshotStorageType : int { Local = 0, Online = 1 };

struct GameSnapshot {
  SnapshotStorageType storage_type = SnapshotStorageType::Local;
  std::chrono::system_clock::time_point creation_date{};  // a point in time (shown in local time)
  std::string name;
  std::string path;
};

// An event whose handler list is swapped whole, so adding and removing is safe from any thread.
template <class... Args>
class SnapshotEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler handler) {
    int id = next_id_.fetch_add(1) + 1;
    Update([&](List& list) { list.push_back({id, handler}); });
    return id;
  }
  void Remove(int id) {
    Update([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.id == id; }); });
  }
  bool HasHandlers() const {
    auto list = handlers_.load();
    return list && !list->empty();
  }
  void Raise(Args... args) const {
    auto list = handlers_.load();
    if (!list) return;
    for (const auto& e : *list) e.handler(args...);
  }
  void Clear() { handlers_.store(nullptr); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  using List = std::vector<Entry>;
  template <class F>
  void Update(F change) {
    auto old = handlers_.load();
    for (;;) {
      auto next = std::make_shared<List>(old ? *old : List{});
      change(*next);
      std::shared_ptr<const List> made = std::move(next);
      if (handlers_.compare_exchange_weak(old, made)) return;
    }
  }
  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<int> next_id_{0};
};

// The result of an operation that finishes on a later frame (on the main thread). Holds a value
// or the error that ended it; `Then` runs once it is there.
template <class T>
class SnapshotTask {
 public:
  struct State {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::function<void()> then;
  };
  SnapshotTask() : state_(std::make_shared<State>()) {}
  static SnapshotTask FromValue(T value) {
    SnapshotTask t;
    t.SetValue(std::move(value));
    return t;
  }
  bool IsCompleted() const { return state_->done; }
  bool IsFaulted() const { return state_->done && state_->error; }
  // The value; rethrows the error that ended the task. Only once completed.
  T Result() const {
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }
  void Then(std::function<void()> next) {
    if (state_->done) {
      next();
    } else {
      state_->then = std::move(next);
    }
  }
  void SetValue(T value) {
    state_->value.emplace(std::move(value));
    Done();
  }
  void SetError(std::exception_ptr error) {
    state_->error = error;
    Done();
  }

 private:
  void Done() {
    state_->done = true;
    if (state_->then) {
      auto next = std::move(state_->then);
      state_->then = nullptr;
      next();
    }
  }
  std::shared_ptr<State> state_;
};

}  // namespace Quorvik::SavedDataManager
