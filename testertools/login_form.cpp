/*
 * Drives the login form from button press to server reply. Awake wires the button once, while
 * OnEnable and OnDisable pair the event subscription and clear the fields and the message.
 * OnSubmitForm checks the input, starts the request and handles the reply in a continuation.
 * Callbacks that may run late hold a Ref to the form and test it first, because the form can be
 * gone by then.
 */
#include "testertools/login_form.h"

#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"

namespace Quorvik {

using Controller = SavedDataManager::GameSnapshotController;

namespace {
// An empty string counts as blank too, since the search then finds nothing and returns npos.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

kiln::Routine DeactivateLater(kiln::Ref<kiln::GameObject> form) {
  co_await kiln::WaitForSecondsRealtime{0.5f};
  // The form may have been destroyed during the wait, so the Ref is tested again before use.
  if (form) form->SetActive(false);
}
}  // namespace

void LoginForm::Awake() {
  if (awake_) return;  // the plain look calls it before the form is first shown
  awake_ = true;
  if (password_input) password_input->contentType = kiln::InputField::ContentType::Password;
  kiln::Ref<LoginForm> self(this);
  if (login_button) login_button->onClick.AddListener([self] { if (self) self->OnSubmitForm(); });
}

void LoginForm::OnEnable() {
  kiln::Ref<LoginForm> self(this);
  not_authenticated_id_ = Controller::NotAuthenticatedActionEvent.Add([self](const Message& m) {
    if (self) self->OnNotAuthenticatedAction(m);
  });
  ResetInputFields();
  ResetInfoText();
}

void LoginForm::OnDisable() {
  if (not_authenticated_id_ >= 0) Controller::NotAuthenticatedActionEvent.Remove(not_authenticated_id_);
  // The id goes back to -1 so that a second OnDisable can't remove a subscription twice.
  not_authenticated_id_ = -1;
  ResetInputFields();
  ResetInfoText();
}

void LoginForm::Show(const std::optional<Message>& message) {
  if (message) SetInfoText(*message);
  gameObject()->SetActive(true);
}

void LoginForm::OnNotAuthenticatedAction(const Message& message) { Show(message); }

bool LoginForm::ValidateInput(const std::string& username, const std::string& password) {
  return !Blank(username) && !Blank(password);
}

void LoginForm::SetInfoText(const Message& message) {
  if (!info_message) return;
  info_message->text = message.text;
  info_message->color = message.GetTextColor();
}
void LoginForm::SetInfoText(const std::string& text, Message::Type type) { SetInfoText(Message{text, type}); }

void LoginForm::ResetInfoText() {
  if (!info_message) return;
  info_message->text = "";
  info_message->color = kiln::Color::white();
}

void LoginForm::ResetInputFields() {
  if (password_input) password_input->SetTextWithoutNotify("");
  if (username_input) username_input->SetTextWithoutNotify("");
}

void LoginForm::OnSubmitForm() {
  const std::string username = username_input ? username_input->text() : "";
  const std::string password = password_input ? password_input->text() : "";
  SetInfoText("Authenticating...", Message::Type::Info);
  // Blank input replaces the progress text with an error and sends no request.
  if (!ValidateInput(username, password)) {
    SetInfoText("Username/password cannot be empty.", Message::Type::Error);
    return;
  }
  auto task = Controller::Authenticate(username, password);
  kiln::Ref<LoginForm> self(this);
  // The lambda keeps its own copy of the task, because the local one is gone when a late reply
  // arrives.
  task.Then([self, task] {
    LoginForm* form = self.get();
    if (!form) return;
    std::optional<SavedDataManager::Data::LoginResponse> reply;
    try {
      reply = task.Result();
    } catch (const std::exception& e) {
      kiln::Debug::LogError(std::string("LoginForm: ") + e.what());
      return;
    }
    // An empty reply means that no response came back, unlike a "failed" status, which is the
    // server's own answer.
    if (!reply) {
      form->SetInfoText("Failed communicating with server.", Message::Type::Error);
      return;
    }
    const std::string status = reply->status;
    if (status == "success") {
      form->SetInfoText("Authenticated successfully.", Message::Type::Success);
      form->LoggedInEvent.Invoke();
      // The form stays up for half a second with the success message; hiding it then runs
      // OnDisable, which empties the fields.
      kiln::Scheduler::Start(nullptr, DeactivateLater(kiln::Ref<kiln::GameObject>(form->gameObject())));
    } else if (status == "failed") {
      form->SetInfoText("Authentication failed.", Message::Type::Error);
      form->ResetInputFields();
    } else {
      form->SetInfoText("Unhandled response from server.", Message::Type::Error);
      kiln::Debug::LogWarning("Unhandled login response with status: " + status);
    }
  });
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::LoginForm)
