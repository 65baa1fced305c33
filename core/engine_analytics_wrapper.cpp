/*
 * Sends custom events to the engine's analytics service once its asynchronous start-up is through.
 * Control runs from instance through StartUp and AskForConsents to Finish, with SDK callbacks in
 * between, while TrackCustomEvent sends, holds or drops an event by the state of the static
 * initialized. The wrapper may be gone when an answer arrives, so callbacks go through _instance
 * and compare generation instead of capturing this.
 */
#include "core/engine_analytics_wrapper.h"

#include "core/kit_service.h"
#include "core/sdk_debug.h"
#include "engine/platform/debug.h"
#include "engine/sdk/engine_analytics_sdk.h"

namespace Quorvik {
namespace {

void Log(const std::string& line) {
  SDKDebug::Log(ServiceName::KilnAnalytics, line);
  kiln::Debug::Log(line);
}

}  // namespace

EngineAnalyticsWrapper& EngineAnalyticsWrapper::instance() {
  if (!_instance) {
    // _instance is set before StartUp because the callbacks return early when it is null; an
    // answer given within StartUp would otherwise be lost.
    _instance.reset(new EngineAnalyticsWrapper());
    _instance->StartUp();
  }
  return *_instance;
}

void EngineAnalyticsWrapper::StartUp() {
  SDKDebug::InitDebugService(ServiceName::KilnAnalytics);
  auto sdk = kiln::EngineAnalyticsSdk::Current();
  if (sdk->state() == kiln::ServicesState::Initialized) {
    AskForConsents();
    return;
  }
  int gen = generation;
  sdk->InitializeServices([gen](const std::string& error) {
    // With gen 0 captured, one ResetForTests makes generation 1, and this late answer is ignored
    // even if a new wrapper already exists.
    if (gen != generation || !_instance) return;
    if (!error.empty()) {
      // Start-up ends here: events made so far and later are dropped.
      Log("[KilnAnalytics] " + error);
      initialized = false;
      // The drop is reported here when events were waiting; otherwise the flag stays false and the
      // next event in TrackCustomEvent reports it.
      if (!_instance->held_.empty()) {
        Log("[KilnAnalytics] " + std::to_string(_instance->held_.size()) + " held events dropped; the service did not start");
        _instance->failure_logged_ = true;
      }
      _instance->held_.clear();
      return;
    }
    _instance->AskForConsents();
  });
}

void EngineAnalyticsWrapper::AskForConsents() {
  int gen = generation;
  kiln::EngineAnalyticsSdk::Current()->CheckForRequiredConsents(
      [gen](const std::vector<std::string>& consents, const std::string& error) {
        if (gen != generation || !_instance) return;
        if (!error.empty()) {
          Log("[KilnAnalytics] " + error);
        } else {
          std::string line = "[KilnAnalytics] Required Consents:\n";
          for (const std::string& id : consents) line += id + "\n";
          Log(line);
          for (const std::string& id : consents)
            if (id == REFUSED_CONSENT) kiln::EngineAnalyticsSdk::Current()->ProvideOptInConsent(id, false);
        }
        // Reached after an error too: a failed consent check is logged but does not hold events
        // back.
        _instance->Finish();
      });
}

void EngineAnalyticsWrapper::Finish() {
  Log("[KilnAnalytics] SDK Initialized");
  initialized = true;
  // Swapping first leaves held_ empty and gives the loop a queue that no call made during Send can
  // change.
  std::deque<HeldEvent> queue;
  queue.swap(held_);
  for (const HeldEvent& e : queue) Send(e.name, e.parameters);
}

void EngineAnalyticsWrapper::TrackCustomEvent(const std::string& event_name, const std::optional<kiln::Json>& parameters) {
  if (event_name.empty()) return;
  kiln::Json p = parameters && parameters->is_object() ? *parameters : kiln::Json::object();
  // An empty optional equals neither true nor false, so the last branch is the start-up still
  // running.
  if (initialized == true) {
    Send(event_name, p);
  } else if (initialized == false) {
    if (!failure_logged_) {
      Log("[KilnAnalytics] events are dropped; the service did not start");
      failure_logged_ = true;
    }
  } else {
    held_.push_back({event_name, std::move(p)});
  }
}

void EngineAnalyticsWrapper::Send(const std::string& name, const kiln::Json& parameters) {
  Log("[KilnAnalytics] Tracking event: " + name + ", with parameters: \n " + parameters.dump(4));
  kiln::EngineAnalyticsSdk::Current()->CustomData(name, parameters);
}

void EngineAnalyticsWrapper::ResetForTests() {
  _instance.reset();
  initialized.reset();
  ++generation;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::EngineAnalyticsStarter)
QUORVIK_KIT_SERVICE(EngineAnalyticsWrapper, {.name = "EngineAnalyticsWrapper", .order = 500,
                                             .reset = [] { Quorvik::EngineAnalyticsWrapper::ResetForTests(); }})
