/*
 * Plays a rewarded ad as a plain countdown, so reward flows can run from request to outcome
 * without an ad network. Install registers one loaded ad and one location per keyword in the
 * static lists of AdServices. ShowAd starts the countdown; Update runs it down frame by frame,
 * sets ad_completed and makes the service ready for the next ad.
 */
#include "tests/progression/test_ad_service.h"

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/time_utils.h"
#include "engine/platform/debug.h"

namespace Quorvik {

const std::vector<std::string>& TestAdService::RewardedKeywords() {
  static const std::vector<std::string> k = {"purchase_branch", "tool_unlock",  "not_enough_coins", "reward_coins",
                                             "double_coins",    "movie_theater", "dressup_item"};
  return k;
}

bool TestAdService::ShowAd(const std::shared_ptr<AdData>&) {
  if (state != STATE_ENABLED) return false;
  state = STATE_SHOWING_AD;
  ad_completed = false;
  remaining = showSeconds;
  ++shown;
  kiln::Debug::Log("TestAds: showing a placeholder rewarded ad for " + std::to_string(showSeconds) + " s");
  return true;
}

void TestAdService::Update() {
  if (state != STATE_SHOWING_AD) return;
  // With showSeconds at 3 and deltas of 0.5 s, the sixth call brings remaining to 0 and ends the
  // ad. The delta is unscaled, so a time scale of 0 does not hold the ad open.
  remaining -= static_cast<float>(TimeUtils::capped_unscaled_delta_time());
  if (remaining > 0) return;
  ad_completed = completeAds;
  state = STATE_ENABLED;
  kiln::Debug::Log(std::string("TestAds: placeholder ad ended, completed: ") + (completeAds ? "true" : "false"));
}

std::shared_ptr<TestAdService> TestAdService::Installed() {
  for (const auto& s : AdServices::ad_services)
    if (auto t = std::dynamic_pointer_cast<TestAdService>(s)) return t;
  return nullptr;
}

std::shared_ptr<TestAdService> TestAdService::Install(float seconds) {
  // The service found keeps its own showSeconds; the argument is ignored.
  if (auto t = Installed()) return t;
  auto service = std::make_shared<TestAdService>(seconds);
  service->Init();
  for (const std::string& k : RewardedKeywords()) {
    auto location = std::make_shared<AdLocation>();
    location->keyword = std::make_shared<AdLocationKeyword>(k);
    location->fill_rate = 1;
    auto ad = std::make_shared<AdData>(SERVICE_TEST_ADS, "test_" + k, "test_" + k, AdData::TYPE_VIDEO, location);
    ad->state = AdData::STATE_LOADED;
    ad->SetAdService(service);
    ad->max_attempts = 0;  // never reloaded: always loaded
    location->ad = ad;
    AdServices::unique_ads.push_back(ad);
    AdServices::ad_locations.push_back(location);
  }
  AdServices::ad_services.push_back(service);
  AppConfig::settings.rewarded_ads_enabled = true;
  // A hub in the middle of an ad keeps that state.
  if (AdServices::state != AdServices::STATE_SHOWING_AD) AdServices::state = AdServices::STATE_ENABLED;
  return service;
}

}  // namespace Quorvik
