/*
 * Checks the typed name on each change and reports the tester's choice through two events.
 * OnEnable connects the widgets and OnDisable disconnects them, with the listener ids as the link
 * between the two. OnConfirmed does no check of its own: the confirm button's interactable state
 * is the gate.
 */
#include "testertools/create_snapshot_popup.h"

#include "engine/data/field_io.h"
#include "testertools/game_snapshot_controller.h"

namespace Quorvik {

const std::string& CreateSnapshotPopup::invalid_chars() {
  // NUL is added by count, since a string built from a literal would end at it.
  static const std::string chars = std::string(1, '\0') + "/\\";
  return chars;
}

bool CreateSnapshotPopup::ValidateInput(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return false;
  // Dots are judged without outer blanks, so " .. " is refused like "..". A blank-only text has
  // already returned.
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
  if (trimmed == "." || trimmed == "..") return false;
  if (text.find_first_of(invalid_chars()) != std::string::npos) return false;
  // The name also stands in the upload's form header: quotes and control characters are refused
  // by the same rule the controller applies.
  return SavedDataManager::GameSnapshotController::IsValidSnapshotName(trimmed);
}

void CreateSnapshotPopup::OnInputChanged(const std::string& text) {
  input_text = text;
  if (confirm_button) confirm_button->interactable = ValidateInput(text);
}

void CreateSnapshotPopup::OnConfirmed() { ConfirmedEvent.Invoke(input_text); }
void CreateSnapshotPopup::OnCanceled() { CanceledEvent.Invoke(); }

void CreateSnapshotPopup::OnEnable() {
  kiln::Ref<CreateSnapshotPopup> self(this);
  if (cancel_button) cancel_id_ = cancel_button->onClick.AddListener([self] { if (self) self->OnCanceled(); });
  if (confirm_button) confirm_id_ = confirm_button->onClick.AddListener([self] { if (self) self->OnConfirmed(); });
  if (input_field)
    input_id_ = input_field->onValueChanged.AddListener([self](const std::string& t) { if (self) self->OnInputChanged(t); });
  // input_text outlives a disable, so the button is set from it again.
  if (confirm_button) confirm_button->interactable = ValidateInput(input_text);
}

void CreateSnapshotPopup::OnDisable() {
  if (cancel_button && cancel_id_ >= 0) cancel_button->onClick.RemoveListener(cancel_id_);
  if (confirm_button && confirm_id_ >= 0) confirm_button->onClick.RemoveListener(confirm_id_);
  if (input_field && input_id_ >= 0) input_field->onValueChanged.RemoveListener(input_id_);
  // With the ids back at -1, a second disable removes nothing.
  cancel_id_ = confirm_id_ = input_id_ = -1;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::CreateSnapshotPopup)
