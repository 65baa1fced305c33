#pragma once
// PanelAdController: shows the panel ad of "start_panel" while its scene is open, retrying every
// frame until one can show, and hides it when its object goes or ads turn out to be off.
#include "engine/core/object_context.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class PanelAdController : public kiln::MonoBehaviour {
  KILN_COMPONENT(PanelAdController, kiln::MonoBehaviour)

 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_WAITING = 1;
  static constexpr int STATE_SHOWING = 2;
  static constexpr float CHECK_PERIOD = 5.0f;

  bool animationOnClose = false;
  bool autoShow = true;
  bool autoClose = true;
  int state = STATE_DISABLED;
  float checkTimer = CHECK_PERIOD;
  bool printLogs = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Show();
  void Hide();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("animationOnClose", &PanelAdController::animationOnClose)
        .add("autoShow", &PanelAdController::autoShow)
        .add("autoClose", &PanelAdController::autoClose);
  }
};

// DisableOnNoAds: deactivates its object when it is created while ads are off.
class DisableOnNoAds : public kiln::MonoBehaviour {
  KILN_COMPONENT(DisableOnNoAds, kiln::MonoBehaviour)

 public:
  void Awake() override;
};

}  // namespace Quorvik
