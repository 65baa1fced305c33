/*
 * Switches the performance pop-up on and off and remembers the choice in PlayerPrefs. Init
 * restores the saved choice and adds the console command; OnClick changes the pop-up, the saved
 * value and the button text together.
 */
#include "testertools/content_general.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/player_prefs.h"
#include "testertools/debug_console.h"
#include "testertools/performance_pop_up.h"

namespace Quorvik {

bool ContentGeneral::PopUpEnabled() { return kiln::PlayerPrefs::GetInt(SAVED_DATA_KEY, 0) == 1; }
void ContentGeneral::SetPopUpEnabled(bool on) { kiln::PlayerPrefs::SetInt(SAVED_DATA_KEY, on ? 1 : 0); }

void ContentGeneral::Init() {
  if (PopUpEnabled()) EnablePopUp();
  // The label names what the next click does, so the enabled state reads "Disable Pop Up".
  button_text = PopUpEnabled() ? TEXT_ENABLED : TEXT_DISABLED;
  kiln::Ref<ContentGeneral> self(this);
  // The command holds a Ref and checks it, so it does nothing once the page is gone. It shows the
  // pop-up without touching the saved value.
  DebugConsole::AddCommand("performance", "Enables performance graph", [self](const std::string& line) {
    if (ContentGeneral* g = self.get()) g->EnablePopUp(line);
  }, true);
}

void ContentGeneral::EnablePopUp(const std::string&) {
  if (!popUp) {
    DebugConsole* dc = DebugConsole::instance();
    kiln::Transform* parent = dc && dc->input ? dc->input->transform()->parent() : nullptr;
    if (popUp_template) {
      popUp = kiln::Instantiate(popUp_template, parent);
    } else {
      popUp = PerformanceMonitor::PerformancePopUp::CreateDefault(parent)->gameObject();
    }
  }
  popUp->SetActive(true);
}

void ContentGeneral::OnClick() {
  if (PopUpEnabled()) {
    if (popUp) popUp->SetActive(false);
    SetPopUpEnabled(false);
    button_text = TEXT_DISABLED;
  } else {
    EnablePopUp();
    SetPopUpEnabled(true);
    button_text = TEXT_ENABLED;
  }
}

// Hides the pop-up but keeps the saved value, so the next Init shows it again if it was on.
void ContentGeneral::DisablePopUp() {
  if (popUp) popUp->SetActive(false);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentGeneral)
