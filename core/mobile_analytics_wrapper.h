#pragma once
// MobileAnalyticsWrapper: the kit's wrapper of the mobile analytics service, a component on the
// kit's root object ("Quorvik"), kept across scene changes. At start it has the SDK check its
// dependencies; after a good check it waits (polling every second) for the application
// configuration, then switches collection on or off by the web analytics' sampling and country
// rules and counts as started. Events made before that wait in one queue, in order, and go out
// (or are dropped when collection is off) once it has started. After a failed check every event
// is dropped, with one log line.
#include <deque>
#include <memory>
#include <string>

#include "core/impression_data.h"
#include "engine/core/component.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/sdk/mobile_analytics_sdk.h"

namespace Quorvik {

class MobileAnalyticsWrapper : public kiln::MonoBehaviour {
  KILN_COMPONENT(MobileAnalyticsWrapper, kiln::MonoBehaviour)

 public:
  static constexpr const char* CUSTOM_EVENT_NAME = "custom_event";
  static constexpr int TASK_DELAY_TIME = 1000;  // ms between checks of the configuration

  static inline kiln::DependencyStatus dependency_status = kiln::DependencyStatus::UnavailableOther;
  static inline std::shared_ptr<kiln::MobileAnalyticsApp> app;
  static inline bool analytics_enabled = false;
  static bool is_initialized() { return initialized; }
  // The dependency check failed: start-up never finishes and events are dropped.
  static bool startup_failed() { return failed; }
  static size_t held_events() { return held.size(); }

  void Start() override;
  void Update() override;

  static void TrackEvent(const std::string& category, const std::string& action, const std::string& label, double value);
  static void TrackGenericEvent(const std::string& name);
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, const std::string& count,
                                     const ImpressionData* impression);
  static void TrackAdImpressionMilestoneEvents(const std::string& count);
  static void TrackAdImpressionDay(const std::string& day);
  static void TrackAdFirst24hImpressions(int days_since_install, const std::string& count);
  static void LogEvent(const std::string& name, const kiln::MobileAnalyticsParameters& parameters);

  // What Start and the polling do, for tests that run no world: the dependency check, and one
  // check of the configuration.
  static void BeginStartup();
  static void CheckStartup();

  static void ResetForTests();

 private:
  struct HeldEvent {
    std::string name;
    kiln::MobileAnalyticsParameters parameters;
  };
  static void OnDependencyCheck(kiln::DependencyStatus status);
  static void Send(const std::string& name, const kiln::MobileAnalyticsParameters& parameters);

  static inline bool initialized = false;
  static inline bool failed = false;
  static inline bool failure_logged = false;
  static inline bool waiting_for_config = false;
  static inline double poll_countdown_ms = 0;
  static inline std::deque<HeldEvent> held;
};

}  // namespace Quorvik
