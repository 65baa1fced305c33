// Routines: C++20 coroutines that a behaviour starts and the engine resumes on later frames.
//
//   kiln::Routine Blink() {
//     for (int i = 0; i < 3; ++i) { Toggle(); co_await kiln::WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink());
//
// The first step runs at once inside StartCoroutine. Waits: NextFrame, EndOfFrame,
// WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitUntil, WaitWhile, another Routine
// (runs nested, the caller resumes when it ends) and a CoroutineHandle of a started routine.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace kiln {

class CoroutineState;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Nested, Handle };

struct WaitState {
  WaitKind kind = WaitKind::None;
  int frame = 0;           // frame the wait was set in
  double until = 0;        // Seconds / Realtime deadline
  std::function<bool()> predicate;
  std::shared_ptr<CoroutineState> other;  // Handle
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    CoroutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle handle() const { return h_; }
  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a routine runs it nested: its first step at once, the caller resumes after it.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle caller);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Awaitables. Each records the wait in the routine's promise and suspends.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : WaitBase {
  float seconds = 0;
  WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
  float seconds = 0;
  WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
struct WaitUntil : WaitBase {
  std::function<bool()> predicate;
  WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitBase {
  std::function<bool()> predicate;
  WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(Routine::Handle h) const;
};

// A started routine. Awaiting it waits for it to end; it can be stopped through its owner.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
  bool done() const;
  bool valid() const { return state_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::shared_ptr<CoroutineState>& state() const { return state_; }
  bool operator==(const CoroutineHandle& o) const { return state_ == o.state_; }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<CoroutineState> state_;
};

}  // namespace kiln
