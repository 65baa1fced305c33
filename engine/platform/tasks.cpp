/*
 * Runs jobs on a shared pool of threads and carries callbacks back to the main thread. A job goes
 * from Tasks::Enqueue into the pool's queue, a worker takes it out in order, and Task::Execute
 * ends it through TaskState::Finish, which wakes the waiting threads. Callbacks go the other way:
 * MainThread::Post queues them and DrainQueued runs them on the thread that calls it. No lock is
 * held while a job or callback runs, so both may queue more work.
 */
#include "engine/platform/tasks.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "engine/platform/debug.h"

namespace kiln {

bool TaskState::IsCompleted() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

bool TaskState::IsFaulted() const {
  std::lock_guard lock(mutex_);
  return completed_ && exception_ != nullptr;
}

std::string TaskState::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void TaskState::Wait() const {
  std::unique_lock lock(mutex_);
  // The predicate makes this return at once for a finished task and ignore spurious wake-ups.
  done_.wait(lock, [this] { return completed_; });
}

bool TaskState::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, timeout, [this] { return completed_; });
}

// Rethrowing is how the message is read out of an exception_ptr. That happens before the lock; the
// three fields then change together, so no reader sees a completed task without its error.
void TaskState::Finish(std::exception_ptr error) {
  std::string message;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = e.what();
      if (message.empty()) message = "exception";
    } catch (...) {
      message = "unknown exception";
    }
  }
  {
    std::lock_guard lock(mutex_);
    exception_ = error;
    error_ = std::move(message);
    completed_ = true;
  }
  done_.notify_all();
}

void TaskState::RethrowIfFaulted() const {
  // Copied out so that the throw happens after the lock is released.
  std::exception_ptr e;
  {
    std::lock_guard lock(mutex_);
    e = exception_;
  }
  if (e) std::rethrow_exception(e);
}

namespace {

// Fixed pool of workers. Destroyed at exit: queued jobs still run, then workers are joined.
class Pool {
 public:
  Pool() {
    // hardware_concurrency may return 0 when the count is unknown; two workers start then.
    int n = std::max(2u, std::thread::hardware_concurrency());
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
  }
  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  int size() const { return static_cast<int>(workers_.size()); }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping and nothing left
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // A job given straight to Enqueue must not throw: an exception leaving a thread's function
      // ends the program.
      job();  // Task::Execute catches everything a task throws
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

struct MainQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> callbacks;
  std::thread::id mainId = std::this_thread::get_id();  // set while the library loads
};

MainQueue& Queue() {
  // Never deleted, so jobs that still run while the pool shuts down at exit can post.
  static MainQueue* queue = new MainQueue;
  return *queue;
}

// Made during static initialisation, so the loading thread counts as the main thread.
[[maybe_unused]] MainQueue& initQueue = Queue();

}  // namespace

void Tasks::Enqueue(std::function<void()> job) { ThePool().Enqueue(std::move(job)); }
int Tasks::WorkerCount() { return ThePool().size(); }

void MainThread::Post(std::function<void()> callback) {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  q.callbacks.push_back(std::move(callback));
  // Set under the lock DrainQueued clears it under, so a queued callback is not left behind with
  // the flag false.
  queued_.store(true, std::memory_order_release);
}

void MainThread::DrainQueued() {
  MainQueue& q = Queue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.callbacks);
    queued_.store(false, std::memory_order_relaxed);
  }
  for (auto& callback : batch) {
    try {
      if (callback) callback();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Main-thread callback failed: ") + e.what());
    } catch (...) {
      Debug::LogError("Main-thread callback failed");
    }
  }
}

bool MainThread::IsMainThread() {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  return q.mainId == std::this_thread::get_id();
}

void MainThread::SetMainThread() {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  q.mainId = std::this_thread::get_id();
}

size_t MainThread::PendingCount() {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  return q.callbacks.size();
}

}  // namespace kiln
