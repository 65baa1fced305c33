// The ad hub as it stands before the network wrappers: configuration, choice, show flow, timers.
#include <gtest/gtest.h>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/data/record.h"
#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AdData;
using Quorvik::AdLocation;
using Quorvik::AdLocationKeyword;
using Quorvik::AdService;
using Quorvik::AdServices;
using Quorvik::AppConfig;

TEST_F(HubTest, InitSetsTheTimersAndWaitsForTheConfiguration) {
  Quorvik::SavedData::SetInt("age_over_kids_protection_limit", 1);
  AdServices::Init();
  EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
  EXPECT_EQ(AdServices::next_ad_delay, 90);
  EXPECT_EQ(AdServices::forced_location_delay, 600);
  EXPECT_TRUE(AdServices::age_over_kids_protection_limit);
  Seconds(1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);  // the configuration has not loaded

  AdServices::state = AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS;
  AdServices::Init();
  EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
}

TEST_F(HubTest, DisabledWithoutAdsOrWithoutAnyKnownNetwork) {
  Load(R"({"settings":{"ads_enabled":false},"ads":[)" + Place("start", Ad(7, "interstitial")) + "]," + Networks17And7() + "}");
  EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
  EXPECT_TRUE(services.empty());

  ResetKit();
  Quorvik::SavedData::Init();
  AdServices::ClearServiceFactories();  // without any network wrapper the hub stays disabled
  Load(Config("", Place("start", Ad(7, "interstitial"))));
  EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START, true));
  EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_START, [](bool) { FAIL(); }));
}

TEST_F(HubTest, PlacementsShareAdsAndUnknownNetworksDisappear) {
  Load(Config("", Place("between_scenes", Ad(7, "interstitial") + "," + Ad(3, "interstitial")) + "," +
                      Place("between_scenes", Ad(7, "interstitial")) + "," + Place("double_coins", Ad(17, "video"))));
  ASSERT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  // Two real placements of the same network, key and type share one ad; network 3 is gone.
  int between_real = 0;
  for (const auto& l : AdServices::ad_locations)
    if (l->keyword_text() == "between_scenes" && l->ad->ad_network_id != AdService::SERVICE_NO_FILL) ++between_real;
  EXPECT_EQ(between_real, 2);
  EXPECT_EQ(AdServices::ad_services.size(), 3u);  // 7, 17 and the no-fill service last
  EXPECT_EQ(AdServices::ad_services.back()->service_id, AdService::SERVICE_NO_FILL);
}

TEST_F(HubTest, ForcedLocationsWaitForTheirTimers) {
  Load(Config(R"("first_ad_delay":30,"next_ad_delay":90)",
              Place("between_scenes", Ad(7, "interstitial")) + "," + Place("double_coins", Ad(17, "video"))));
  Frame();  // the ads load
  EXPECT_FALSE(AdServices::CanShowAd(between, true));
  EXPECT_TRUE(AdServices::CanShowAd(coins, true));
  Seconds(30);
  EXPECT_TRUE(AdServices::CanShowAd(between, true));

  // A show: the overlay state, then the callback once, on the frame after the service ended.
  std::vector<bool> finished;
  ASSERT_TRUE(AdServices::ShowAd(between, [&](bool done) { finished.push_back(done); }));
  EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
  EXPECT_FALSE(AdServices::CanShowAd(coins, true));  // nothing while an ad shows
  Frame();
  EXPECT_TRUE(finished.empty());
  services[7]->EndShow(true);
  EXPECT_TRUE(finished.empty());
  Frame();
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(AdServices::ad_completed);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  Frame();
  EXPECT_EQ(finished.size(), 1u);
  // Blocked again for next_ad_delay.
  EXPECT_GT(AdServices::forced_ads_timeout, 89.0);
  EXPECT_FALSE(AdServices::CanShowAd(between, true));
}

TEST_F(HubTest, TypeSwitchesAndTheFullEdition) {
  Load(Config(R"("interstitial_ads_enabled":false)",
              Place("between_scenes", Ad(7, "interstitial")) + "," + Place("movie_theater", Ad(17, "interstitial", 0, 0, "x")) +
                  "," + Place("map_panel", Ad(7, "interstitial") + "," + Ad(17, "video", 0, 0, "v"))));
  AppConfig::settings.interstitial_ads_enabled = false;
  AdServices::forced_ads_timeout = -1;
  Frame();
  EXPECT_FALSE(AdServices::CanShowAd(between, true));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword("map_panel"), true));
  AppConfig::bundle_id_postfix = ".full";
  EXPECT_FALSE(AdServices::CanShowAd(coins, false));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword("map_panel"), true));
}

TEST_F(HubTest, ChoiceOrderPriorityFillRateQueueAndPlaceholdersLast) {
  Load(Config(R"("ad_priorities":[{"type":"video","ad_networks":[7,17]}])",
              Place("double_coins", Ad(17, "video", 2, 0, "a") + "," + Ad(7, "video", 1, 0, "b") + "," + Ad(17, "video", 2, 0, "c")) +
                  "," + Place("reward_coins", Ad(17, "video", 0, 0, "r1") + "," + Ad(7, "video", 0, 0, "r2"))));
  Frame();
  AdServices::random_draw = [] { return 0; };
  auto list = AdServices::SelectLocations("double_coins");
  ASSERT_EQ(list.size(), 4u);  // the video placement also has its no-fill placeholder, last
  EXPECT_EQ(list[3]->ad->ad_network_id, AdService::SERVICE_NO_FILL);
  EXPECT_EQ(list[0]->priority, 1);
  EXPECT_EQ(list[1]->ad->key, "a");  // the two priority-2 candidates keep their order
  EXPECT_EQ(list[2]->ad->key, "c");
  // The queue [7, 17] was consumed by that call (7 was already first); the next call prefers 17.
  EXPECT_EQ(AdServices::ad_priorities["video"], std::vector<int>{17});
  EXPECT_EQ(Networks(AdServices::SelectLocations("reward_coins")).front(), 17);
  EXPECT_TRUE(AdServices::ad_priorities["video"].empty());

  // The no-fill placeholder of a video placement comes last; a keyword with only it shows nothing.
  auto reward = AdServices::SelectLocations("reward_coins");
  EXPECT_EQ(Networks(reward).back(), AdService::SERVICE_NO_FILL);
  services[7]->decline = true;
  services[17]->throw_on_show = true;
  EXPECT_FALSE(AdServices::ShowAd(AdLocationKeyword("reward_coins"), [](bool) { FAIL(); }));
  EXPECT_EQ(log.Count("Failed to show ad from ad service ID: QuorAds with error: network gone"), 1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(HubTest, WatchdogEndsAStuckShowWithTheCallbackOnceNotCompleted) {
  Load(Config(R"("next_ad_delay":90)", Place("double_coins", Ad(17, "video"))));
  Frame();
  services[17]->fail_safe = false;  // a service that never ends its show by itself
  std::vector<bool> finished;
  ASSERT_TRUE(AdServices::ShowAd(coins, [&](bool done) { finished.push_back(done); }));
  Seconds(59);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
  Seconds(2);
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  EXPECT_FALSE(AdServices::ad_completed);
  EXPECT_EQ(AdServices::active_service, nullptr);
  EXPECT_EQ(AdServices::m_onAdFinishedCallback, nullptr);
  EXPECT_GT(AdServices::forced_ads_timeout, 88.0);
  EXPECT_EQ(services[17]->state, AdService::STATE_SHOWING_AD);  // the service's own show is left alone
  EXPECT_FALSE(AdServices::CanShowAd(coins, true));             // its ads wait for its close
  // Its late close only ends the service's show: no second call.
  services[17]->EndShow(true);
  Seconds(1);
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_TRUE(AdServices::CanShowAd(coins, true));
}

TEST_F(HubTest, PauseReachesEveryServiceInOrder) {
  Load(Config("", Place("double_coins", Ad(17, "video")) + "," + Place("start", Ad(7, "interstitial"))));
  AdServices::OnApllicationPause(true);
  AdServices::OnApllicationPause(false);
  EXPECT_EQ(services[7]->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(services[17]->pauses, (std::vector<bool>{true, false}));
}

TEST_F(HubTest, AdsLogAndPlaceholdersOfDisabledPlacements) {
  Load(Config("", Place("between_scenes", Ad(7, "interstitial") + "," + Ad(17, "interstitial_video", 0, 0, "v")) + "," +
                      R"({"keyword":"reward_coins","location_id":3,"ad":[{"ad_network_id":7,"type":"video","enabled":false}]})"));
  services[17]->load_mode = FakeAdService::Load::kStartOnly;
  Frame();
  EXPECT_EQ(AdServices::GetAdsLog(),
            "between_scenes: Mediation interstitial (<b><color=green>+</color></b>)\n"
            "between_scenes: QuorAds interstitial_video (<b>?</b>)\n"
            "between_scenes: NoFill interstitial (<b><color=green>+</color></b>)\n");
  // A placement whose only ad is switched off still has its placeholder.
  EXPECT_EQ(Networks(AdServices::SelectLocations("reward_coins")), std::vector<int>{AdService::SERVICE_NO_FILL});
  EXPECT_TRUE(AdServices::CanShowAd(AdLocationKeyword("reward_coins"), false));
  EXPECT_FALSE(AdServices::CanShowAd(AdLocationKeyword("reward_coins"), true));
}

TEST(AdModel, BackOffAndKeywords) {
  for (auto [n, seconds] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {1, 3}, {2, 6}, {5, 48}})
    EXPECT_EQ(AdData::GetTimeoutLenght(n), seconds) << n;
  EXPECT_GT(AdData::GetTimeoutLenght(1000), 0);  // no overflow
  EXPECT_TRUE(AdLocation::IsLocationForced("forced"));
  EXPECT_FALSE(AdLocation::IsLocationForced("Forced"));
  EXPECT_FALSE(AdLocation::IsLocationSoft("start"));
  EXPECT_EQ(AdLocation::all_locations().size(), 26u);
}

}  // namespace
}  // namespace QuorvikTest
