/*
 * Provides the ad-quality back ends behind one replaceable slot. The simulated one turns a start
 * call into a delayed answer to the listener, decided only by whether the key is empty. The clock
 * picks the route: main-thread queue on the fixed step, a separate thread otherwise. The recording
 * one answers nothing itself; it stores calls under a mutex and hands out copies.
 */
#include "engine/sdk/ad_quality_sdk.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/platform/tasks.h"
#include "engine/routine/time.h"

#include "engine/platform/debug.h"
#include "engine/sdk/backend_slot.h"

namespace kiln {

const char* AdQualityInitErrorName(AdQualityInitError error) {
  switch (error) {
    case AdQualityInitError::NONE: return "NONE";
    case AdQualityInitError::AD_QUALITY_ALREADY_INITIALIZED: return "AD_QUALITY_ALREADY_INITIALIZED";
    case AdQualityInitError::EXCEPTION_ON_INIT: return "EXCEPTION_ON_INIT";
    case AdQualityInitError::ILLEGAL_APP_KEY: return "ILLEGAL_APP_KEY";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets compilers
  // warn when a new one is not handled.
  return "NONE";
}

namespace {
BackendSlot<AdQualitySdk, SimulatedAdQualitySdk> slot;
}  // namespace

std::shared_ptr<AdQualitySdk> AdQualitySdk::Current() { return slot.Current(); }
void AdQualitySdk::Set(std::shared_ptr<AdQualitySdk> sdk) { slot.Set(std::move(sdk)); }

void SimulatedAdQualitySdk::Initialize(const std::string& app_key, const AdQualityConfig& config) {
  auto listener = config.listener;
  if (!listener) return;
  bool key_ok = !app_key.empty();
  auto delay = delay_;
  // Captures copies and not `this`, so the answer can outlive this object, and the shared pointer
  // keeps the listener alive until then.
  auto answer = [listener, key_ok] {
    if (key_ok)
      listener->adQualitySdkInitSuccess();
    else
      listener->adQualitySdkInitFailed(AdQualityInitError::ILLEGAL_APP_KEY, "app key is empty");
  };
  if (Time::usingFixedStep()) {
    // On the fixed clock (tests, headless plays) the answer comes after the delay of engine
    // time, so it lands on the same frame however fast the frames run.
    double due = Time::realtimeSinceStartupAsDouble() + std::chrono::duration<double>(delay).count();
    // The function holds a pointer to itself so that it can post itself again until the time is
    // due. Started at 2.0 s with 300 ms, it reposts at 2.28 s and answers at the first check from
    // 2.3 s on.
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [wait, due, answer] {
      if (Time::realtimeSinceStartupAsDouble() < due) {
        MainThread::Post(*wait);
        return;
      }
      answer();
      *wait = nullptr;  // ends the self-reference
    };
    MainThread::Post(*wait);
    return;
  }
  // Detached because destroying a joinable thread ends the program; the listener is called on this
  // thread.
  std::thread([answer, delay] {
    std::this_thread::sleep_for(delay);
    answer();
  }).detach();
}

void RecordingAdQualitySdk::SetUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  consents_.push_back(consent);
}

void RecordingAdQualitySdk::Initialize(const std::string& app_key, const AdQualityConfig& config) {
  std::lock_guard lock(mutex_);
  starts_.push_back({app_key, config.user_id, config.test_mode});
  // Each start is kept, but only the latest listener.
  listener_ = config.listener;
}

std::vector<RecordingAdQualitySdk::Start> RecordingAdQualitySdk::starts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}
std::vector<bool> RecordingAdQualitySdk::consents() const {
  std::lock_guard lock(mutex_);
  return consents_;
}
std::shared_ptr<AdQualityInitListener> RecordingAdQualitySdk::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

}  // namespace kiln
