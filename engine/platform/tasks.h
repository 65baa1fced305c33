#pragma once
// Work on a shared thread pool. Tasks::Run returns a Task whose state any thread may poll or
// wait on; an exception thrown inside is caught and recorded, never lost and never fatal.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace kiln {

// Completion state shared by every Task<R>.
class TaskState {
 public:
  bool IsCompleted() const;  // finished, with a result or an exception
  bool IsFaulted() const;    // finished by an exception
  std::string Error() const;  // the exception's message; "" unless faulted
  void Wait() const;
  bool WaitFor(std::chrono::milliseconds timeout) const;  // true if completed in time

 protected:
  void Finish(std::exception_ptr error);
  void RethrowIfFaulted() const;

  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  bool completed_ = false;
  std::exception_ptr exception_;
  std::string error_;
};

template <class R>
class Task : public TaskState {
 public:
  // Waits for completion; rethrows the task's exception if it failed.
  R Result() {
    Wait();
    RethrowIfFaulted();
    std::lock_guard lock(mutex_);
    return *value_;
  }
  template <class F>
  void Execute(F& f) {
    try {
      R value = f();
      {
        std::lock_guard lock(mutex_);
        value_.emplace(std::move(value));
      }
      Finish(nullptr);
    } catch (...) {
      Finish(std::current_exception());
    }
  }

 private:
  std::optional<R> value_;
};

template <>
class Task<void> : public TaskState {
 public:
  void Result() {
    Wait();
    RethrowIfFaulted();
  }
  template <class F>
  void Execute(F& f) {
    try {
      f();
      Finish(nullptr);
    } catch (...) {
      Finish(std::current_exception());
    }
  }
};

struct Tasks {
  // Runs f on a worker. A result returned by reference is copied into the task.
  template <class F>
  static auto Run(F f) -> std::shared_ptr<Task<std::remove_cvref_t<std::invoke_result_t<F&>>>> {
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    auto task = std::make_shared<Task<R>>();
    auto fn = std::make_shared<F>(std::move(f));  // std::function needs a copyable job
    Enqueue([task, fn] { task->Execute(*fn); });
    return task;
  }
  static int WorkerCount();
  // Hands a job to the pool (what Run uses).
  static void Enqueue(std::function<void()> job);
};

// Callbacks for the main thread: any thread posts, the player loop drains once per frame.
struct MainThread {
  static void Post(std::function<void()> callback);
  // Runs the callbacks posted before this call, in order; ones they post wait for the next
  // Drain. A callback that throws is logged and the rest still run. Most frames have nothing
  // queued: they read one atomic flag here and make no call, take no lock.
  static void Drain() {
    if (queued_.load(std::memory_order_acquire)) DrainQueued();
  }
  static bool IsMainThread();
  // The calling thread becomes the main thread (by default the thread that loaded the engine).
  static void SetMainThread();
  static size_t PendingCount();

 private:
  static void DrainQueued();
  // The queue is not empty. A callback posted while Drain reads it runs in the next frame, as
  // one posted after the swap does.
  static inline std::atomic<bool> queued_{false};
};

}  // namespace kiln
