#pragma once
// AttributionWrapper: starts the attribution service once per process with the configuration's
// key and secret (handed over, never logged) and sends its events. Without a key or a secret the
// service's tracking is stopped and every event is dropped. As a component on the kit's root
// object it counts down 5 s of game time after start-up and then sends "first_open" on the
// first run of the installation.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/sdk/attribution_sdk.h"

namespace Quorvik {

class AttributionWrapper : public kiln::MonoBehaviour {
  KILN_COMPONENT(AttributionWrapper, kiln::MonoBehaviour)

 public:
  static constexpr int SESSION_TIMEOUT = 43200;  // seconds
  static constexpr double FIRST_OPEN_TIMEOUT = 5.0;

  static bool is_initialized() { return initialized; }
  static inline bool first_open_tracked = false;
  static inline double first_open_timeout = FIRST_OPEN_TIMEOUT;

  void Update() override;
  // One frame of the "first_open" countdown with the frame's scaled duration.
  static void Tick(double delta_time);

  static void Init(const std::string& key, const std::string& secret);
  static void AppOpenEvent();
  static void FirstAppOpenEvent();
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, const std::string& count);
  static void TrackAdImpressionMilestoneEvents(const std::string& count);
  static void TrackAdFirst24hImpressions(int days_since_install, const std::string& count);
  static void TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes = {});
  // The service's conversion-value handler: logs the new value.
  static void OnConversionValueUpdated(int value);

  static void ResetForTests();

 private:
  static inline bool initialized = false;
  static inline std::shared_ptr<kiln::AttributionConversionValueHandler> handler;
};

}  // namespace Quorvik
