#pragma once
// LoginForm: the snapshot service's login of the saved-data tab. The password field masks its
// text; the password is never logged and the fields are emptied after a failed login and
// whenever the form is shown or hidden.
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "testertools/game_snapshot_controller.h"

namespace Quorvik {

class LoginForm : public kiln::MonoBehaviour {
  KILN_COMPONENT(LoginForm, kiln::MonoBehaviour)

 public:
  using Message = SavedDataManager::GameSnapshotController::Message;

  kiln::UIEvent<> LoggedInEvent;
  kiln::Ref<kiln::InputField> username_input, password_input;
  kiln::Ref<kiln::Button> login_button;
  kiln::Ref<kiln::Text> info_message;

  void Show(const std::optional<Message>& message);
  void OnNotAuthenticatedAction(const Message& message);
  static bool ValidateInput(const std::string& username, const std::string& password);
  void SetInfoText(const Message& message);
  void SetInfoText(const std::string& text, Message::Type type);
  void ResetInfoText();
  void ResetInputFields();
  void OnSubmitForm();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int not_authenticated_id_ = -1;
  bool awake_ = false;
};

}  // namespace Quorvik
