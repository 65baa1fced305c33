#pragma once
// The kit's root component, named "Quorvik" in scene files. One object carrying it is placed in
// the first scene; it lives for the whole process, starts the kit's services in their fixed order
// when it is first created, drives them once per frame, tells them about pause and quit, and
// shows its child "AdOverlay" exactly while an ad is on screen. A copy arriving with a later
// scene destroys itself at once. (The C++ class is QuorvikRoot so that it does not hide the
// namespace Quorvik inside it.)
#include <functional>
#include <string>

#include "core/fps_tracker.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class QuorvikRoot : public kiln::MonoBehaviour {
  KILN_COMPONENT_NAMED(QuorvikRoot, kiln::MonoBehaviour, "Quorvik")

 public:
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }

  static constexpr const char* AD_OVERLAY_NAME = "AdOverlay";
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";

  static QuorvikRoot* instance() { return instance_.get(); }
  static kiln::Transform* adOverlay() { return adOverlay_.get(); }

  FPSTracker fps_tracker;

  // The overlay is on while the kit service "AdServices" (the ads module's hub, which the core
  // does not link) reports this state.
  static constexpr const char* AD_HUB_SERVICE = "AdServices";
  static constexpr int AD_HUB_SHOWING_AD = 4;

  // Hears the name of every service step the root runs ("SavedData.Init", "AppConfig.Update",
  // "AdsPerMinuteTracker.Pause", "SavedData.Quit" ...), in order; for tests and diagnostics.
  static inline std::function<void(const std::string&)> step_listener;

  void Awake() override;
  void Init();
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void SetOverlay(bool active);

  // Forgets the surviving root (tests that start a fresh process).
  static void ResetForTests();

 private:
  static void Step(const char* service, const char* step);
  static bool AdServicesShowing();
  static inline kiln::Ref<QuorvikRoot> instance_;
  static inline kiln::Ref<kiln::Transform> adOverlay_;
};

}  // namespace Quorvik
