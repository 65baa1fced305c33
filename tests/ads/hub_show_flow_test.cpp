// The hub with fake services: the end of every show (the callback exactly once), preloading with
// time-outs and back-off, the choice among networks, the type switches and the forced timers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {
namespace {

class ShowFlowTest : public HubTest {
 protected:
  void LoadCoins(const std::string& settings = "") {
    // The lower priority number goes first, so network 17 (0) is shown and network 7 (1) is the
    // fallback.
    Load(Config(settings, Place("double_coins", Ad(17, "video") + "," + Ad(7, "video", 1, 0, "second"))));
    // Load's own frame only reads the configuration; this one loads the ads, which a show needs.
    Frame();
  }
};

// Every way a show can end calls the game's callback once, with whether the player watched.
TEST_F(ShowFlowTest, EveryEndingCallsTheCallbackExactlyOnce) {
  struct Case {
    const char* name;
    // Seconds an ad must stay open for an unfinished close to count as watched.
    float reward_time;
    std::function<void(ShowFlowTest&, FakeAdService&)> during;  // runs after ShowAd answered true
    bool expected;
  };
  // The service's fail-safe ends a silent show after 5 s, so the cases that stay open for 8 and 12
  // s switch it off. Left on, a 6 s wait ends the show by itself: with a reward time of 10 that is
  // not watched, with 3 it is.
  const std::vector<Case> cases = {
      {"completed", 10, [](ShowFlowTest& t, FakeAdService& s) { t.Seconds(1); s.EndShow(true); }, true},
      {"closed early", 10, [](ShowFlowTest& t, FakeAdService& s) { t.Seconds(2); s.EndShow(false); }, false},
      {"closed unfinished after the reward time", 10,
       [](ShowFlowTest& t, FakeAdService& s) { s.fail_safe = false; t.Seconds(12); s.EndShow(false); }, true},
      {"closed unfinished before the reward time", 10,
       [](ShowFlowTest& t, FakeAdService& s) { s.fail_safe = false; t.Seconds(8); s.EndShow(false); }, false},
      {"never ended: the fail-safe", 10, [](ShowFlowTest& t, FakeAdService&) { t.Seconds(6); }, false},
      {"never ended, open past a short reward time", 3, [](ShowFlowTest& t, FakeAdService&) { t.Seconds(6); }, true},
      {"a network error during the show", 10, [](ShowFlowTest& t, FakeAdService& s) { t.Frame(); s.EndShow(false); }, false},
      {"pause in the middle", 10,
       [](ShowFlowTest& t, FakeAdService& s) {
         t.Seconds(1);
         // Neither pause flag may end the show or use up the callback; the completed close a
         // second later still decides the outcome.
         AdServices::OnApllicationPause(true);
         AdServices::OnApllicationPause(false);
         t.Seconds(1);
         s.EndShow(true);
       },
       true},
      {"the hub switched off during the show", 10,
       [](ShowFlowTest& t, FakeAdService& s) {
         // The service has ended its show, but the hub has not run a frame since and still owes
         // the callback when it is disabled. The next frames must deliver it all the same.
         s.EndShow(true);
         AdServices::ad_completed = true;
         AdServices::state = AdServices::STATE_DISABLED;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new hub and new fakes, because a case may leave the fail-safe off or the
    // hub disabled.
    ResetKit();
    Quorvik::SavedData::Init();
    LoadCoins();
    // Set after LoadCoins, because Load replaces the whole settings object.
    AppConfig::settings.ad_reward_time = c.reward_time;
    std::vector<bool> finished;
    ASSERT_TRUE(AdServices::ShowAd(coins, [&](bool done) { finished.push_back(done); }));
    EXPECT_TRUE(finished.empty()) << "never inside ShowAd";
    c.during(*this, *services[17]);
    // The callback comes on a hub frame after the service's end, not from within EndShow, so the
    // hub needs frames to deliver it.
    Seconds(1);
    EXPECT_EQ(finished, std::vector<bool>{c.expected});
    EXPECT_EQ(AdServices::ad_completed, c.expected);
    Seconds(70);  // past the watchdog: still once
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_NE(AdServices::state, AdServices::STATE_SHOWING_AD);
  }
}

TEST_F(ShowFlowTest, AShowThatFailsToStartTriesTheNextNetworkAndNeverCalls) {
  LoadCoins();
  services[17]->throw_on_show = true;
  std::vector<bool> finished;
  // The throw from network 17 is caught and logged inside ShowAd, which then goes on to network 7
  // and still answers true.
  ASSERT_TRUE(AdServices::ShowAd(coins, [&](bool done) { finished.push_back(done); }));
  EXPECT_EQ(AdServices::active_service, services[7]);
  EXPECT_EQ(log.Count("Failed to show ad from ad service ID: QuorAds with error: network gone"), 1);
  services[7]->EndShow(true);
  Frame();
  EXPECT_EQ(finished, std::vector<bool>{true});

  // Network 17 still throws, so with 7 declining neither can start a show.
  services[7]->decline = true;
  bool called = false;
  EXPECT_FALSE(AdServices::ShowAd(coins, [&](bool) { called = true; }));  // only the no-fill is left
  // Later frames would bring out a callback wrongly kept from the failed attempt.
  Seconds(2);
  EXPECT_FALSE(called);
}

TEST_F(ShowFlowTest, AShowWithoutACallbackLeavesTheOutcomeToPoll) {
  LoadCoins();
  // A null callback is allowed; the caller then watches state and ad_completed instead.
  ASSERT_TRUE(AdServices::ShowAd(coins, nullptr));
  services[17]->EndShow(true);
  Frame();
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  EXPECT_TRUE(AdServices::ad_completed);
}

TEST_F(ShowFlowTest, TheGameIsSilentOnlyWhileAFullScreenAdPlays) {
  LoadCoins();
  kiln::AudioListener::SetVolume(0.6f);
  ASSERT_TRUE(AdServices::ShowAd(coins, nullptr));
  Frame();
  // The hub mutes through a multiplier under its own owner key and leaves the volume itself alone.
  // That is why the change to 0.3 made during the ad survives, and the old 0.6 is not put back.
  EXPECT_EQ(kiln::AudioListener::volumeMultiplier(AdServices::LISTENER_OWNER), 0.0f);
  kiln::AudioListener::SetVolume(0.3f);  // the game's own volume is not overwritten
  services[17]->EndShow(true);
  Frame();
  EXPECT_EQ(kiln::AudioListener::volumeMultiplier(AdServices::LISTENER_OWNER), 1.0f);
  EXPECT_FLOAT_EQ(kiln::AudioListener::volume(), 0.3f);
}

TEST_F(ShowFlowTest, PreloadTimesOutBacksOffAndStopsAtTheLimit) {
  Load(Config("", Place("double_coins", Ad(17, "video"))));
  auto& s = *services[17];
  s.load_mode = FakeAdService::Load::kStartOnly;  // the network never answers
  auto ad = s.ads.at(0);
  // Set before the first request, which the next frame makes.
  ad->max_attempts = 2;
  Frame();
  EXPECT_EQ(ad->state, AdData::STATE_LOADING);
  EXPECT_EQ(s.load_requests, 1);
  Seconds(9.9);
  EXPECT_EQ(ad->state, AdData::STATE_LOADING);
  while (ad->state == AdData::STATE_LOADING) Frame();  // the 10-second load time-out
  // One frame in Load, one that made the request, then 600 at 60 per second, which is 10 s.
  EXPECT_EQ(kiln::Time::frameCount(), 1 + 1 + 600);
  // The time-out counts as a failed attempt and starts the back-off, so no new request goes out on
  // this frame.
  EXPECT_EQ(ad->attempt, 1);
  EXPECT_EQ(s.load_requests, 1);
  // 2.9 s is 174 frames, short of the 180 that make the 3 s back-off; the further 12 frames reach
  // 186 and pass it.
  Seconds(2.9);
  EXPECT_EQ(s.load_requests, 1);  // waits 3 s
  Seconds(0.2);
  EXPECT_EQ(s.load_requests, 2);
  Seconds(10.1);
  EXPECT_EQ(ad->attempt, 2);
  // Far longer than the 6 s back-off that follows a second failure, so only the attempt limit can
  // explain the silence.
  Seconds(60);
  EXPECT_EQ(s.load_requests, 2);  // the limit: no more loads this run
  EXPECT_FALSE(AdServices::CanShowAd(coins, true));

  // A failing network is asked again after 3, 6, 12 s; a throwing one is logged and asked again.
  ResetKit();
  Quorvik::SavedData::Init();
  Load(Config("", Place("double_coins", Ad(17, "video"))));
  services[17]->load_mode = FakeAdService::Load::kFail;
  std::vector<int> asked_at;
  // Requests fall at about 0, 3, 9 and 21 s. The next wait is 24 s, so 25 s of frames hold exactly
  // four.
  for (int f = 0; f < 60 * 25; ++f) {
    int before = services[17]->load_requests;
    Frame();
    if (services[17]->load_requests != before) asked_at.push_back(f);
  }
  // Fatal, because the lines below index four entries.
  ASSERT_EQ(asked_at.size(), 4u);
  EXPECT_NEAR((asked_at[1] - asked_at[0]) / 60.0, 3, 0.05);
  EXPECT_NEAR((asked_at[2] - asked_at[1]) / 60.0, 6, 0.05);
  EXPECT_NEAR((asked_at[3] - asked_at[2]) / 60.0, 12, 0.05);
  services[17]->load_mode = FakeAdService::Load::kAtOnce;
  services[17]->throw_on_load = true;
  // Drops the remaining back-off so the next frame asks at once. The fake throws before it touches
  // the ad, which stays empty with no new wait, so both frames ask and log.
  services[17]->ads[0]->preload_timeout = 0;
  Frame();
  Frame();
  EXPECT_EQ(log.Count("Failed to load ad from ad service ID: QuorAds with error: no network"), 2);
}

TEST_F(ShowFlowTest, NothingLoadsWhileAnAdShows) {
  LoadCoins();
  ASSERT_TRUE(AdServices::ShowAd(coins, nullptr));  // the shown ad is emptied by the fake
  // The shown ad is already empty here, so without the rule the hub would ask for it again on the
  // next frame. One second also stays below the 5 s fail-safe, so the show is still on.
  const int before = services[17]->load_requests;
  Seconds(1);
  EXPECT_EQ(services[17]->load_requests, before);
  services[17]->EndShow(true);
  // Two frames leave room for the hub to finish the show and then ask for the emptied ad.
  Frame();
  Frame();
  EXPECT_GT(services[17]->load_requests, before);
}

TEST_F(ShowFlowTest, TheFillRateDrawPicksAmongTheSamePriority) {
  Load(Config("", Place("double_coins", Ad(17, "video", 0, 10, "a") + "," + Ad(17, "video", 0, 30, "b") + "," +
                                          Ad(17, "video", 0, 60, "c"))));
  Frame();
  struct Case {
    // The draws bracket the running weights 10, 40 and 100 of 110, scaled by 65536. 65536 * 10 /
    // 110 is 5957.8, so 5957 still picks "a" and 5958 picks "b"; 23831.3 parts "b" from "c", and
    // 59578.2 parts "c" from the placeholder.
    int draw;
    const char* first;
  };
  // The no-fill placeholder (weight 10, the placement's first ad) takes part in the draw: total
  // 110. Drawn, it swaps with the first and then goes last, so "b" leads.
  for (Case c : std::vector<Case>{
           {0, "a"}, {5957, "a"}, {5958, "b"}, {23831, "b"}, {23832, "c"}, {59578, "c"}, {59579, "b"}, {65534, "b"}}) {
    // Captured by value, since the hub keeps the function after this pass of the loop.
    AdServices::random_draw = [c] { return c.draw; };
    auto list = AdServices::SelectLocations("double_coins");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->ad->key, c.first) << c.draw;
    EXPECT_EQ(list[3]->ad->ad_network_id, AdService::SERVICE_NO_FILL);
  }
  // Without a test draw the engine's seedable source decides, within the range.
  AdServices::random_draw = nullptr;
  for (int i = 0; i < 20; ++i) EXPECT_NE(AdServices::SelectLocations("double_coins")[0]->ad->ad_network_id, 28);
}

TEST_F(ShowFlowTest, ASwitchedOffTypeIsNeverTheOneShown) {
  // The interstitial has the better priority (1 against 2), so it would lead if its type were not
  // filtered out.
  Load(Config(R"("interstitial_ads_enabled":false)",
              Place("between_scenes", Ad(7, "interstitial", 1) + "," + Ad(17, "video", 2, 0, "v"))));
  // Clears the start-up wait, so only the type switch can block this placement.
  AdServices::forced_ads_timeout = -1;
  Frame();
  EXPECT_TRUE(AdServices::CanShowAd(between, true));
  auto list = AdServices::SelectLocations("between_scenes");
  EXPECT_EQ(Networks(list), std::vector<int>{17});  // the placeholder is an interstitial too
  ASSERT_TRUE(AdServices::ShowAd(between, nullptr));
  EXPECT_EQ(AdServices::active_service, services[17]);
  EXPECT_TRUE(services[7]->shown.empty());
}

TEST_F(ShowFlowTest, TheBranchEndWaitsForBothTimers) {
  // With first_ad_delay 0 the start placement is free at once, while "forced" must first wait out
  // its own 40 s.
  Load(Config(R"("first_ad_delay":0,"next_ad_delay":20,"forced_video_ad_interval":40)",
              Place("forced", Ad(7, "interstitial")) + "," + Place("start", Ad(17, "interstitial"))));
  Frame();
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START, true));
  EXPECT_FALSE(AdServices::CanShowAd(forced, true));
  Seconds(40);
  ASSERT_TRUE(AdServices::ShowAd(forced, nullptr));
  // Showing a forced ad starts the 40 s again; no frame has passed yet, so nothing has been
  // counted off.
  EXPECT_GE(AdServices::forced_location_branch_end_timeout, 40.0);
  services[7]->EndShow(true);
  Frame();
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START, true));  // next_ad_delay
  // 21 s is past the 20 s of next_ad_delay but leaves about 19 s on the forced timer; the 20 s
  // further down bring it to 41 and free it.
  Seconds(21);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START, true));
  EXPECT_FALSE(AdServices::CanShowAd(forced, true));  // its own timer still runs
  Seconds(20);
  EXPECT_TRUE(AdServices::CanShowAd(forced, true));
}

}  // namespace
}  // namespace QuorvikTest
