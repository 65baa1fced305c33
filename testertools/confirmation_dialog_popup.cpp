/*
 * Shows a question and runs the action belonging to the chosen answer. Present fills in the texts,
 * activates the object and stores both actions for Cancel and Confirm.
 */
#include "testertools/confirmation_dialog_popup.h"

#include "engine/core/game_object.h"

void ConfirmationDialogPopup::Present(const std::string& l, const std::string& cancel, const std::string& confirm,
                                      std::function<void()> on_cancel, std::function<void()> on_confirm) {
  label = l;
  cancel_label = cancel;
  confirm_label = confirm;
  gameObject()->SetActive(true);
  on_cancel_ = std::move(on_cancel);
  on_confirm_ = std::move(on_confirm);
}

void ConfirmationDialogPopup::Cancel() {
  // Taken out and cleared before it runs, so a repeated or nested Cancel finds no action left.
  auto action = std::move(on_cancel_);
  on_cancel_ = nullptr;
  if (action) action();
  gameObject()->SetActive(false);
}

void ConfirmationDialogPopup::Confirm() {
  auto action = std::move(on_confirm_);
  on_confirm_ = nullptr;
  if (action) action();
  gameObject()->SetActive(false);
}

KILN_REGISTER(ConfirmationDialogPopup)
