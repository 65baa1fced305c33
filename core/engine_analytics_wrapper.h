#pragma once
// EngineAnalyticsWrapper: the kit's wrapper of the engine maker's analytics service, made on
// first use of instance(). Its start-up starts the engine's services when they are not started
// yet, asks which consents the service requires, refuses the opt-in consent "PIPL", and then
// counts as started. Custom events made before that wait in one queue, in order; after a failed
// start of the services they are dropped, with one log line. Lines go to the logging facade
// under KilnAnalytics.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/json.h"

namespace Quorvik {

class EngineAnalyticsWrapper {
 public:
  static constexpr const char* REFUSED_CONSENT = "PIPL";

  // The wrapper of the process; the first call starts it.
  static EngineAnalyticsWrapper& instance();
  // initialized_source: none while start-up runs, true once it has finished, false after the
  // services failed to start.
  static std::optional<bool> initialized_source() { return initialized; }

  // `parameters`: a JSON object, or none for an empty one. An empty name is ignored.
  void TrackCustomEvent(const std::string& event_name, const std::optional<kiln::Json>& parameters = std::nullopt);

  static void ResetForTests();

 private:
  struct HeldEvent {
    std::string name;
    kiln::Json parameters;
  };
  EngineAnalyticsWrapper() = default;
  void StartUp();
  void AskForConsents();
  void Finish();
  void Send(const std::string& name, const kiln::Json& parameters);

  static inline std::unique_ptr<EngineAnalyticsWrapper> _instance;
  static inline std::optional<bool> initialized;
  // Answers that arrive for a wrapper of an earlier test are ignored.
  static inline int generation = 0;
  bool failure_logged_ = false;
  std::deque<HeldEvent> held_;
};

}  // namespace Quorvik

#include "engine/core/component.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

// Starts the engine maker's analytics service with the kit: placed on the kit's root object, it
// makes the wrapper when it wakes.
class EngineAnalyticsStarter : public kiln::MonoBehaviour {
  KILN_COMPONENT(EngineAnalyticsStarter, kiln::MonoBehaviour)

 public:
  void Awake() override { EngineAnalyticsWrapper::instance(); }
};

}  // namespace Quorvik
