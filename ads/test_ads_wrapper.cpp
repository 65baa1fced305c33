/*
 * Connects the ad service to the scene's placeholder screen. Init registers a close callback and
 * enables the service, LoadAd reports full-screen ads as loaded on the spot, and ShowAd merely
 * arms `try_show_ad`. Update then calls TryShowAd until the screen opens or the show is given up,
 * and the button's result comes back through EventAdClosed.
 */
#include "ads/test_ads_wrapper.h"

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/test_ads_controller.h"
#include "engine/platform/debug.h"

namespace Quorvik {

namespace {
bool FullScreen(const std::string& type) {
  return type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_VIDEO;
}
}  // namespace

void TestAdsWrapper::Init() {
  TestAdsController* controller = TestAdsController::instance.get();
  if (!controller) {
    kiln::Debug::LogWarning("TestAdsWrapper.Init: no TestAdsController in the scene; the test ads stay off");
    return;
  }
  // The controller keeps this callback, so it holds the service weakly: it neither extends the
  // service's life nor calls into one that is gone.
  std::weak_ptr<AdService> self = weak_from_this();
  controller->SetCloseCallback([self](bool completed) {
    if (auto s = std::dynamic_pointer_cast<TestAdsWrapper>(self.lock())) s->EventAdClosed(completed);
  });
  state = STATE_ENABLED;
}

bool TestAdsWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences*) {
  // An ad that is in any state but empty is refused, so a repeated request does not report it
  // loaded twice.
  if (!ad || ad->state != AdData::STATE_EMPTY) return false;
  if (!FullScreen(ad->type)) return false;
  SetAdLoaded("", ad->type);
  return true;
}

bool TestAdsWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  if (!ad) return false;
  if (FullScreen(ad->type)) {
    try_show_ad = true;
    state = STATE_SHOWING_AD;
    // Each show starts with a full count of tries, whatever the previous one used up.
    tries_counter = 0;
    UpdateSessionAdStats(EVENT_SHOW, ad->type);
    return true;
  }
  if (ad->type == AdData::TYPE_PANEL) {
    if (TestAdsController* controller = TestAdsController::instance.get()) controller->showPanel = true;
    return true;
  }
  return false;
}

void TestAdsWrapper::HidePanelAd(bool) {
  if (TestAdsController* controller = TestAdsController::instance.get()) controller->showPanel = false;
}

void TestAdsWrapper::Update() {
  if (try_show_ad) TryShowAd();
}

void TestAdsWrapper::TryShowAd() {
  TestAdsController* controller = TestAdsController::instance.get();
  if (!controller) {
    // The controller went with its scene: nothing can be shown, and the show ends unwatched.
    kiln::Debug::LogWarning("TestAdsWrapper.TryShowAd: no TestAdsController; the ad ends not completed");
    try_show_ad = false;
    AdCompleted(false);
    return;
  }
  if (location_showing) {
    try_show_ad = false;
    controller->ShowAd(ad_showing ? ad_showing->type : "undefined", location_showing->keyword_text());
    return;
  }
  // While no location is known the show waits. With a limit of 5, the first five updates pass and
  // the sixth opens the screen with "undefined" texts, so the show can still be ended.
  if (++tries_counter > TRIES_LIMIT) {
    try_show_ad = false;
    controller->ShowAd("undefined", "undefined");
  }
}

AppConfigAdNetwork TestAdsWrapper::GetAdnetworkParameters() {
  AppConfigAdNetwork record;
  record.ad_network_id = SERVICE_TEST_ADS;
  record.keyword = "testads";
  record.title = "Test Ads";
  record.has_settings = true;
  record.settings.enabled = true;
  record.settings.test_mode = 0;
  record.settings.allow_no_comp = true;
  record.settings.max_interstitial_attempts = record.settings.max_interstitial_video_attempts =
      record.settings.max_rewarded_video_attempts = record.settings.max_panel_attempts =
          record.settings.max_banner_attempts = -1;
  return record;
}

}  // namespace Quorvik
