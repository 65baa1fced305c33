#pragma once
// ConfirmationDialogPopup: a yes/no question of the console (the saved-data tab asks it before
// deleting). Each answer runs its action once, then the dialog hides.
#include <functional>
#include <string>

#include "engine/routine/mono_behaviour.h"

class ConfirmationDialogPopup : public kiln::MonoBehaviour {
  KILN_COMPONENT(ConfirmationDialogPopup, kiln::MonoBehaviour)

 public:
  void Present(const std::string& label, const std::string& cancel_label, const std::string& confirm_label,
               std::function<void()> on_cancel, std::function<void()> on_confirm);
  void Cancel();
  void Confirm();

  std::string label, cancel_label, confirm_label;

 private:
  std::function<void()> on_cancel_, on_confirm_;
};
