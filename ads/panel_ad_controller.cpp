/*
 * Moves the start panel between three states: Start takes disabled to waiting, Show goes on to
 * showing once the hub is enabled and can show, and Hide returns to disabled. Update repeats Show
 * while waiting and, about every 5 s, looks whether ads have gone off.
 */
#include "ads/panel_ad_controller.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/sdk_debug.h"
#include "core/time_utils.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void PanelAdController::Start() {
  if (autoShow && state == STATE_DISABLED) {
    state = STATE_WAITING;
    Show();
  }
  printLogs = SDKDebug::IsServiceInTestMode(ServiceName::QuorAds);
}

void PanelAdController::Show() {
  if (printLogs) kiln::Debug::Log("PanelAdController.Show");
  if (state == STATE_SHOWING) return;
  if (AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL, true) && AdServices::state == AdServices::STATE_ENABLED) {
    AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr);
    state = STATE_SHOWING;
  } else {
    // Also reached from disabled, so a direct Show call that finds no ad starts the per-frame
    // retries in Update.
    state = STATE_WAITING;
  }
}

void PanelAdController::Hide() {
  if (printLogs) kiln::Debug::Log("PanelAdController.Hide");
  AdServices::HidePanelAd(animationOnClose);
  state = STATE_DISABLED;
}

void PanelAdController::Update() {
  checkTimer -= TimeUtils::capped_unscaled_delta_time();
  if (checkTimer <= 0) {
    checkTimer = CHECK_PERIOD;
    if (AdServices::AdsOff()) {
      // Hide runs first, as it also leaves the waiting state that would trigger another Show.
      Hide();
      set_enabled(false);
      return;
    }
  }
  if (state == STATE_WAITING) Show();
}

void PanelAdController::OnDestroy() {
  if (autoClose) Hide();
}

void DisableOnNoAds::Awake() {
  if (AdServices::state == AdServices::STATE_DISABLED) gameObject()->SetActive(false);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PanelAdController)
KILN_REGISTER(Quorvik::DisableOnNoAds)
