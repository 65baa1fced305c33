/*
 * Fills the three events of the lock on the same object when it wakes, so the page opens only once
 * the gate reports a right answer. Without a lock it logs a warning and wires nothing.
 */
#include "core/parental_gate_page_link.h"

#include "core/in_app_browser.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void ParentalGatePageLink::Awake() {
  auto* lock = GetComponent<ParentalGateButtonLock>();
  if (!lock) {
    kiln::Debug::LogWarning("ParentalGatePageLink: " + gameObject()->name + " has no ParentalGateButtonLock");
    return;
  }
  if (wired_) return;
  wired_ = true;
  std::string name = gameObject()->name;
  lock->onCorrectAnswer.AddListener([this] {
    // page is read when the answer arrives, so a value set after Awake still counts.
    auto& browser = IABrowser::QuorInAppBrowser::instance();
    if (page.rfind("http://", 0) == 0 || page.rfind("https://", 0) == 0) browser.OpenURL(page);
    else browser.OpenLocalFile(page, IABrowser::DisplayOptions{true, false});
  });
  lock->onWrongAnswer.AddListener([name] { kiln::Debug::Log("ParentalGatePageLink: wrong answer at " + name); });
  lock->onClose.AddListener([name] { kiln::Debug::Log("ParentalGatePageLink: gate closed at " + name); });
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ParentalGatePageLink)
