#pragma once
// TestAdService: a placeholder rewarded ad for the economy tests (service 100). Installed into
// the hub, it has a loaded rewarded ad at every rewarded location; a shown ad stays on screen
// for `showSeconds` of real time and then ends, completed unless told otherwise.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_service.h"

namespace Quorvik {

class TestAdService : public AdService {
 public:
  static constexpr float DEFAULT_SHOW_SECONDS = 3.0f;
  // The rewarded locations the game's reward flows ask for.
  static const std::vector<std::string>& RewardedKeywords();

  explicit TestAdService(float seconds = DEFAULT_SHOW_SECONDS) : AdService(SERVICE_TEST_ADS), showSeconds(seconds) {
    title = "TestAds";
  }
  float showSeconds;
  bool completeAds = true;  // whether an ad that ends counts as completed
  float remaining = 0;
  int shown = 0;

  void Init() override { state = STATE_ENABLED; }
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void Update() override;

  // Adds the service and its placements to the hub and enables rewarded ads; the hub is
  // switched on when it was not (a game whose configuration has no ad networks). Returns the
  // service. Installing again replaces nothing and returns the installed one.
  static std::shared_ptr<TestAdService> Install(float seconds = DEFAULT_SHOW_SECONDS);
  static std::shared_ptr<TestAdService> Installed();
};

}  // namespace Quorvik
