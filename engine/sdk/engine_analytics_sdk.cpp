/*
 * Holds the installed analytics back end in one slot and implements the two in-process ones. The
 * simulated calls copy their settings under the mutex and post the answer to the main thread, so a
 * completion runs without the lock and may call back into the object. The recording back end
 * shares that mutex and the simulated start, but stores consents and events instead of logging
 * them.
 */
#include "engine/sdk/engine_analytics_sdk.h"

#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<EngineAnalyticsSdk, SimulatedEngineAnalyticsSdk> slot;
}  // namespace

std::shared_ptr<EngineAnalyticsSdk> EngineAnalyticsSdk::Current() { return slot.Current(); }
void EngineAnalyticsSdk::Set(std::shared_ptr<EngineAnalyticsSdk> sdk) { slot.Set(std::move(sdk)); }

ServicesState SimulatedEngineAnalyticsSdk::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void SimulatedEngineAnalyticsSdk::InitializeServices(StartDone done) {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    // A repeated start leaves Initializing or Initialized alone here, yet still posts its own
    // completion, which sets the state again.
    if (state_ == ServicesState::Uninitialized) state_ = ServicesState::Initializing;
    // Copied now, so a later SetStartFailure does not alter a start already posted. The message
    // stays set for further starts until it is changed.
    failure = start_failure_;
  }
  // The outcome arrives on the main thread, as the real service's completion does.
  MainThread::Post([self = weak_from_this(), failure, done = std::move(done)] {
    // The weak pointer lets the back end be destroyed while a completion is pending; done still
    // runs then. Finish goes first so that done sees the new state.
    if (auto sdk = self.lock()) sdk->Finish(failure);
    if (done) done(failure);
  });
}

void SimulatedEngineAnalyticsSdk::Finish(const std::string& failure) {
  std::lock_guard lock(mutex_);
  state_ = failure.empty() ? ServicesState::Initialized : ServicesState::Uninitialized;
}

void SimulatedEngineAnalyticsSdk::CheckForRequiredConsents(ConsentsDone done) {
  std::vector<std::string> consents;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    consents = consents_;
    error = consents_error_;
  }
  MainThread::Post([consents, error, done = std::move(done)] {
    // An error wins over the list: consents {"a"} with error "x" are answered as an empty list and
    // "x".
    if (done) done(error.empty() ? consents : std::vector<std::string>{}, error);
  });
}

void SimulatedEngineAnalyticsSdk::ProvideOptInConsent(const std::string& identifier, bool consent) {
  Debug::Log("[engine analytics] consent " + identifier + (consent ? " given" : " refused"));
}

void SimulatedEngineAnalyticsSdk::CustomData(const std::string& name, const Json& parameters) {
  // Events before Initialized are dropped, not queued. state() takes the mutex itself, so the
  // caller must not hold it.
  if (state() != ServicesState::Initialized) return;
  Debug::Log("[engine analytics] event " + name + " " + parameters.dump());
}

void SimulatedEngineAnalyticsSdk::SetStartFailure(const std::string& message) {
  std::lock_guard lock(mutex_);
  start_failure_ = message;
}
void SimulatedEngineAnalyticsSdk::SetRequiredConsents(std::vector<std::string> consents, const std::string& error) {
  std::lock_guard lock(mutex_);
  consents_ = std::move(consents);
  consents_error_ = error;
}
void SimulatedEngineAnalyticsSdk::SetStarted() {
  std::lock_guard lock(mutex_);
  state_ = ServicesState::Initialized;
}

void RecordingEngineAnalyticsSdk::InitializeServices(StartDone done) {
  {
    std::lock_guard lock(mutex_);
    ++starts_;
  }
  // Called after the lock is released, because the base method locks the same non-recursive mutex.
  SimulatedEngineAnalyticsSdk::InitializeServices(std::move(done));
}
void RecordingEngineAnalyticsSdk::ProvideOptInConsent(const std::string& identifier, bool consent) {
  std::lock_guard lock(mutex_);
  given_.push_back({identifier, consent});
}
// Keeps events in any state, unlike the simulated version, which needs Initialized.
void RecordingEngineAnalyticsSdk::CustomData(const std::string& name, const Json& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters});
}
int RecordingEngineAnalyticsSdk::starts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}
std::vector<RecordingEngineAnalyticsSdk::Consent> RecordingEngineAnalyticsSdk::consents() const {
  std::lock_guard lock(mutex_);
  return given_;
}
std::vector<RecordingEngineAnalyticsSdk::Event> RecordingEngineAnalyticsSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace kiln
