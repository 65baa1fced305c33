#pragma once
// CreateSnapshotPopup: the name dialog of a new snapshot. Its confirm button is usable only for
// a name that may stand as a folder name and in the upload's form header: not blank, not "." or
// "..", without "/", "\", NUL, '"' or any other control character.
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_event.h"

namespace Quorvik {

class CreateSnapshotPopup : public kiln::MonoBehaviour {
  KILN_COMPONENT(CreateSnapshotPopup, kiln::MonoBehaviour)

 public:
  static const std::string& invalid_chars();

  kiln::UIEvent<const std::string&> ConfirmedEvent;
  kiln::UIEvent<> CanceledEvent;
  kiln::Ref<kiln::Button> cancel_button, confirm_button;
  kiln::Ref<kiln::InputField> input_field;
  std::string input_text;

  void OnInputChanged(const std::string& text);
  static bool ValidateInput(const std::string& text);
  void OnConfirmed();
  void OnCanceled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int cancel_id_ = -1, confirm_id_ = -1, input_id_ = -1;
};

}  // namespace Quorvik
