// Sounds and status rules of scene objects.
#include <algorithm>

#include "core/saved_data.h"
#include "scene/play_obj.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

// The audio module has no sources yet: records keep their clips and nothing plays.
void PlayObj::PlaySound(ZelkSound& sound, bool forceSound, bool loop) {}
void PlayObj::PauseSound(ZelkSound& sound) {}
void PlayObj::ResumeSound(ZelkSound& sound) {}
void PlayObj::PauseIdleSound() {}
bool PlayObj::audioIsPlaying() const { return false; }

void PlayObj::IncreaseStatusBarOnCorrectAction() {
  for (const StatusIncreaseOnCorrectAction& rule : statusIncreaseOnCorrectAction) {
    float v = StatusBarController::GetStatValue(rule.statusBarID) + rule.amount / 100.0f;
    StatusBarController::SetStatValue(rule.statusBarID, std::clamp(v, 0.0f, 1.0f));
  }
}

void PlayObj::SetStatusAmountOnClick() {
  for (const SetStatusBarAmountOnClick& rule : setStatusBarAmountOnClick)
    StatusBarController::SetStatValue(rule.statusBar, rule.amount / 100.0f);
}

}  // namespace Vellum
