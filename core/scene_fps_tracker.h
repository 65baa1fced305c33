#pragma once
// SceneFPSTracker: placed in chosen scenes. A few seconds after the scene starts it measures the
// frame rate for ten seconds and reports the average once per install and location; while the
// tester console is open it shows the result instead (and saves nothing, so it can be repeated).
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace Quorvik {

class SceneFPSTracker : public kiln::MonoBehaviour {
  KILN_COMPONENT(SceneFPSTracker, kiln::MonoBehaviour)

 public:
  static constexpr float DEFAULT_DELAY = 5.0f;
  static constexpr float DEFAULT_MEASURE_DURATION = 10.0f;
  static constexpr float DEFAULT_TEXT_SHOW_DURATION = 10.0f;
  static constexpr const char* DEFAULT_CATEGORY = "FPS";

  static SceneFPSTracker* instance() { return instance_.get(); }
  // Whether the tester console is open; the tester tools install it once they exist.
  static inline std::function<bool()> console_active;

  bool autoStart = true;
  std::string locationName = "default";
  int framesElapsed = 0;
  float measureTime = 0;
  bool measuringInProgress = false;
  // The on-screen result while the console is open: its text and the UI text showing it.
  std::string debugText;
  bool debugTextVisible = false;
  kiln::Ref<kiln::Text> debugTextElement;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("autoStart", &SceneFPSTracker::autoStart).add("locationName", &SceneFPSTracker::locationName);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartMeasuring() { StartMeasuring(DEFAULT_DELAY); }
  void StartMeasuring(float delay);
  void StartMeasuring(float delay, const std::string& location);
  void StopMeasuring(bool shouldTrack);
  void BeginMeasuring();
  void TryTrackEvent();
  void TrackConsole(int averageFPS);
  void TrackAnalytics(int averageFPS);
  void CreateDebugText(const std::string& text);
  void HideDebugText();

  std::string GetTrackingLocation() const;
  std::string GetTrackingActionName() const { return GetTrackingLocation() + " (" + GetTrackingPlatform() + ")"; }
  std::string GetFormattedSaveKey() const { return "tracked FPS_" + GetTrackingActionName(); }
  std::string GetTrackingPlatform() const { return "Android"; }
  bool IsAlreadyTracked() const;

 private:
  static inline kiln::Ref<SceneFPSTracker> instance_;
  void ResetCounters();
};

}  // namespace Quorvik
