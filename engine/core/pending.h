#pragma once
// Pending<T>: a result that arrives later, on the main thread. The producer completes it once
// with a value or a failure; consumers chain continuations with Then. A continuation runs on
// the main thread: at once when the result is already there and Then is called on the main
// thread, otherwise when it completes (posted to the main thread when completed elsewhere).
// Continuations run in the order they were chained. One chained with an owner object is
// dropped when the owner has been destroyed by the time it would run, so a continuation never
// reaches a component that is gone.
//
//   auto filters = QuorAds::GetFilters();
//   filters->Then(this, [this](const auto& p) { if (!p.IsFaulted()) Show(p.Result()); });
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/tasks.h"

namespace kiln {

template <class T>
class Pending : public std::enable_shared_from_this<Pending<T>> {
 public:
  using Continuation = std::function<void(const Pending&)>;

  static std::shared_ptr<Pending> Make() { return std::shared_ptr<Pending>(new Pending()); }
  static std::shared_ptr<Pending> FromResult(T value) {
    auto p = Make();
    p->Complete(std::move(value));
    return p;
  }

  bool IsCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
  }
  bool IsFaulted() const {
    std::lock_guard lock(mutex_);
    return completed_ && error_;
  }
  // The failure's message; "" unless faulted.
  std::string Error() const {
    std::lock_guard lock(mutex_);
    if (!error_) return "";
    try {
      std::rethrow_exception(error_);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }
  // The value; rethrows the failure; throws std::logic_error while not completed.
  const T& Result() const {
    std::lock_guard lock(mutex_);
    if (!completed_) throw std::logic_error("Pending::Result before completion");
    if (error_) std::rethrow_exception(error_);
    return *value_;
  }

  // The first completion wins; later ones are ignored (false).
  bool Complete(T value) { return Finish(std::move(value), nullptr); }
  bool Fail(std::exception_ptr error) { return Finish(std::nullopt, error ? error : std::make_exception_ptr(std::runtime_error("failed"))); }

  void Then(Continuation fn) { Chain(std::weak_ptr<Object>(), false, std::move(fn)); }
  // Dropped when `owner` is destroyed before it runs.
  void Then(const Object* owner, Continuation fn) {
    std::weak_ptr<Object> weak = owner ? std::const_pointer_cast<Object>(owner->weak_from_this().lock()) : nullptr;
    Chain(weak, owner != nullptr, std::move(fn));
  }

 private:
  struct Entry {
    std::weak_ptr<Object> owner;
    bool guarded = false;
    Continuation fn;
  };

  Pending() = default;

  void Chain(std::weak_ptr<Object> owner, bool guarded, Continuation fn) {
    Entry entry{std::move(owner), guarded, std::move(fn)};
    {
      std::lock_guard lock(mutex_);
      if (!completed_) {
        waiting_.push_back(std::move(entry));
        return;
      }
    }
    if (MainThread::IsMainThread()) Run(entry);
    else MainThread::Post([self = this->shared_from_this(), entry] { self->Run(entry); });
  }

  bool Finish(std::optional<T> value, std::exception_ptr error) {
    std::vector<Entry> waiting;
    {
      std::lock_guard lock(mutex_);
      if (completed_) return false;
      completed_ = true;
      value_ = std::move(value);
      error_ = error;
      waiting.swap(waiting_);
    }
    if (MainThread::IsMainThread()) {
      auto keep = this->shared_from_this();  // a continuation may drop the last outside holder
      for (const Entry& e : waiting) Run(e);
    } else {
      MainThread::Post([self = this->shared_from_this(), waiting] {
        for (const Entry& e : waiting) self->Run(e);
      });
    }
    return true;
  }

  void Run(const Entry& e) const {
    if (e.guarded) {
      std::shared_ptr<Object> owner = e.owner.lock();
      if (!owner || owner->destroyed()) return;
    }
    if (e.fn) e.fn(*this);
  }

  mutable std::mutex mutex_;
  bool completed_ = false;
  std::optional<T> value_;
  std::exception_ptr error_;
  std::vector<Entry> waiting_;
};

}  // namespace kiln
