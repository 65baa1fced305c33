#pragma once
// TestAdsWrapper: the test-ads network (id 100), the desktop back end for play-testing the show
// flow. Its interstitials and rewarded videos load at once; a show opens the placeholder screen
// of the scene's TestAdsController, whose two buttons end it completed or closed early.
#include "ads/ad_service.h"

namespace Quorvik {

class TestAdsWrapper : public AdService {
 public:
  static constexpr int TRIES_LIMIT = 5;

  TestAdsWrapper() : AdService(SERVICE_TEST_ADS) {}

  // Fails (the service stays disabled) when the scene has no TestAdsController.
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void HidePanelAd(bool show_animation) override;
  // Without the base fail-safe: the screen stays until one of its buttons is pressed.
  void Update() override;
  void EventAdClosed(bool completed) { AdCompleted(completed); }
  void TryShowAd();

  // The network record of the test ads.
  static AppConfigAdNetwork GetAdnetworkParameters();

  int tries_counter = 0;
  bool try_show_ad = false;
};

}  // namespace Quorvik
