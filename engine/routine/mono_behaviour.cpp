#include "engine/routine/mono_behaviour.h"

namespace kiln {

KILN_REGISTER(MonoBehaviour)

namespace {

Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}

Routine InvokeEvery(std::function<void()> fn, float delay, float period) {
  co_await WaitForSeconds{delay};
  for (;;) {
    fn();
    if (period <= 0) co_await NextFrame{};
    else co_await WaitForSeconds{period};
  }
}

}  // namespace

CoroutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

CoroutineHandle MonoBehaviour::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  return StartCoroutine(InvokeEvery(std::move(fn), delay, period));
}

}  // namespace kiln
