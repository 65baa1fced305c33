#pragma once
// ContentGeneral: the console's General tab: the saved switch of the performance pop-up and
// the command "performance", which also works on the locked console.
#include <string>

#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class ContentGeneral : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentGeneral, kiln::MonoBehaviour)

 public:
  static inline const std::string SAVED_DATA_KEY = "quor_perfomance_monitor_enabled";
  static inline const std::string TEXT_ENABLED = "Disable Pop Up";
  static inline const std::string TEXT_DISABLED = "Enable Pop Up";

  static bool PopUpEnabled();
  static void SetPopUpEnabled(bool on);

  void Init();
  void EnablePopUp(const std::string& line = "");
  void OnClick();
  void DisablePopUp();

  std::string button_text;
  // The pop-up: made once (an empty object when there is no template), then shown or hidden.
  kiln::GameObject* popUp_template = nullptr;
  kiln::GameObject* popUp = nullptr;
};

}  // namespace Quorvik
