// The mediation network's wrapper through its recording SDK: privacy and segment before the
// start, loads, shows with their tracking, the reward wait, failures, the fail-safe; and the
// simulated SDK serving it alone.
#include <gtest/gtest.h>

#include "ads/ad_data.h"
#include "ads/mediation_wrapper.h"
#include "engine/sdk/mediation_sdk.h"
#include "tests/ads/network_fixture.h"

namespace QuorvikTest {
namespace {

using kiln::MediationEvent;
using Quorvik::MediationWrapper;

// Checks how the mediation wrapper turns requests into SDK calls and SDK events into ad states,
// show results and tracking. A test starts a wrapper, makes ads on it, sets what the recorder
// claims to have ready, then fires events and steps frames. Frames matter as much as events here,
// because the wait for impression data, the wait for a reward and the fail-safe all run out as the
// wrapper is updated. The recorder has to be installed before the wrapper starts, since the start
// already makes calls on it.
class MediationTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    sdk = std::make_shared<kiln::RecordingMediationSdk>();
    kiln::MediationSdk::Set(sdk);
  }
  void TearDown() override {
    kiln::MediationSdk::Set(nullptr);
    NetworkTest::TearDown();
  }
  std::shared_ptr<MediationWrapper> StartWrapper(const std::string& key = "app-key") {
    auto w = std::make_shared<MediationWrapper>();
    Start(w, key);
    return w;
  }
  void Fire(MediationEvent e, kiln::MediationEventData d = {}) { sdk->Dispatch(e, d); }
  // The ad unit tells the wrapper which kind of ad the impression belongs to, and the auction id
  // comes out as the impression id, so the default values are recorded as @a1=0.5.
  static kiln::MediationEventData Impression(const std::string& unit, double revenue = 0.5) {
    return {.impression = {.auction_id = "a1", .placement = "between_scenes", .ad_network = "net", .instance_id = "9",
                           .instance_name = "inst", .ad_unit = unit, .revenue = revenue}};
  }
  std::shared_ptr<kiln::RecordingMediationSdk> sdk;
};

TEST_F(MediationTest, PrivacyFlagsAndSegmentAreSetBeforeTheStart) {
  struct Case {
    bool older, consent;
    // Expected values as the SDK receives them, as text. Adapter B takes 1 or 0 where the others
    // take true or false.
    const char *consent_call, *child, *optout, *adapter_b;
    bool max_rating;
  };
  // The device id opt-out is true for a child or when consent is missing, so only the second row,
  // older and consenting, has it false. The child flags follow age alone.
  const Case cases[] = {
      {false, true, "SetConsent false", "true", "true", "1", true},  // a child: saved consent does not count
      {true, true, "SetConsent true", "false", "false", "0", false},
      {true, false, "SetConsent false", "false", "true", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.older) + std::to_string(c.consent));
    // A new recorder for each case keeps call positions and metadata of the case before out of the
    // order checks below.
    sdk = std::make_shared<kiln::RecordingMediationSdk>();
    kiln::MediationSdk::Set(sdk);
    Quorvik::AdServices::age_over_kids_protection_limit = c.older;
    Quorvik::AdServices::consent_to_collect_data = c.consent;
    Quorvik::SavedData::first_run = true;
    // Session 3 still counts as under three sessions; the second start below uses 4 to show the
    // other side of the limit.
    Quorvik::SavedData::session_num = 3;
    // The fraction is there to be dropped: the segment takes whole seconds, 1700000000.
    Quorvik::SavedData::first_launch_timestamp = 1700000000.75;
    auto w = StartWrapper();
    EXPECT_EQ(w->APP_KEY, c.older ? "app-key-nc" : "app-key");
    EXPECT_EQ(w->state, AdService::STATE_ENABLED);
    // The position of the start call in the log is the dividing line for the checks below: privacy
    // settings and segment come before it, validation after it.
    const int start = sdk->IndexOf("Init " + w->APP_KEY);
    ASSERT_GE(start, 0);
    EXPECT_LT(sdk->IndexOf(c.consent_call), start);
    EXPECT_LT(sdk->IndexOf("SetSegment"), start);
    EXPECT_EQ(sdk->metadata["do_not_sell"], "true");
    EXPECT_EQ(sdk->metadata["is_child_directed"], c.child);
    EXPECT_EQ(sdk->metadata["is_deviceid_optout"], c.optout);
    EXPECT_EQ(sdk->metadata["AdapterA_TagForChildDirectedTreatment"], c.child);
    EXPECT_EQ(sdk->metadata["AdapterB_ChildProtection"], c.adapter_b);
    EXPECT_EQ(sdk->metadata["AdapterH_AgeRestricted"], c.child);
    // The rating key is left out altogether for older players, so this counts the key; reading it
    // with [] would add it to the map.
    EXPECT_EQ(sdk->metadata.count("AdapterA_MaxAdContentRating"), c.max_rating ? 1u : 0u);
    for (const auto& [key, value] : sdk->metadata) EXPECT_LT(sdk->IndexOf("SetMetaData " + key + "=" + value), start);
    EXPECT_GT(sdk->IndexOf("ValidateIntegration"), start);
    EXPECT_EQ(sdk->segment.user_creation_date, 1700000000);
    EXPECT_EQ(sdk->segment.custom["newUser"], "1");
    EXPECT_EQ(sdk->segment.custom["under3SessionsUser"], "1");
  }
  Quorvik::SavedData::first_run = false;
  Quorvik::SavedData::session_num = 4;
  StartWrapper();
  EXPECT_EQ(sdk->segment.custom["newUser"], "0");
  EXPECT_EQ(sdk->segment.custom["under3SessionsUser"], "0");
}

TEST_F(MediationTest, WithoutAnAppKeyTheNetworkNeverStarts) {
  auto w = StartWrapper("");
  EXPECT_EQ(w->state, AdService::STATE_DISABLED);
  EXPECT_TRUE(sdk->calls.empty());
  EXPECT_FALSE(w->LoadAd(Ad("interstitial"), nullptr));
}

TEST_F(MediationTest, LoadsByType) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial"), video = Ad("video"), banner = Ad("banner"), other = Ad("panel");
  // With a video already available, the load below finishes inside LoadAd instead of waiting for
  // an event.
  sdk->video_available = true;
  EXPECT_TRUE(w->LoadAd(inter, nullptr));
  EXPECT_EQ(inter->state, AdData::STATE_LOADING);
  EXPECT_GE(sdk->IndexOf("LoadInterstitial"), 0);
  EXPECT_FALSE(w->LoadAd(inter, nullptr));  // not empty
  EXPECT_TRUE(w->LoadAd(video, nullptr));
  EXPECT_EQ(video->state, AdData::STATE_LOADED);  // the SDK had one: no load, no event
  EXPECT_EQ(sdk->IndexOf("LoadRewardedVideo"), -1);
  Fire(MediationEvent::INTERSTITIAL_READY);
  EXPECT_EQ(inter->state, AdData::STATE_LOADED);
  EXPECT_EQ(Tracked(), std::vector<std::string>{"load interstitial"});

  EXPECT_FALSE(w->LoadAd(banner, nullptr));  // a banner needs preferences
  // Puts the banner back to empty so that the second request is judged on its preferences and not
  // on what the refused one left behind.
  banner->state = AdData::STATE_EMPTY;
  Quorvik::AdPreferences prefs;
  prefs.banner_position = Quorvik::AdPreferences::BannerPosition::TOP;
  prefs.banner_size = Quorvik::AdPreferences::BannerSize::SMART;
  EXPECT_TRUE(w->LoadAd(banner, &prefs));
  const int load = sdk->IndexOf("LoadBanner SMART TOP");
  ASSERT_GE(load, 0);
  // The banner is hidden straight after its load call, so it stays off the screen until ShowAd
  // asks for DisplayBanner.
  EXPECT_EQ(sdk->IndexOf("HideBanner"), load + 1);
  EXPECT_EQ(banner->state, AdData::STATE_LOADING);
  Fire(MediationEvent::BANNER_LOADED);
  EXPECT_EQ(banner->state, AdData::STATE_LOADED);
  EXPECT_TRUE(w->ShowAd(banner));
  EXPECT_EQ(sdk->calls.back(), "DisplayBanner");
  // A banner does not take over the service as a full-screen show does, so the state stays
  // enabled.
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);

  EXPECT_FALSE(w->LoadAd(other, nullptr));
  EXPECT_EQ(other->attempt, 1);  // counted as a failed load
}

TEST_F(MediationTest, NoFillAndFailuresBackOff) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial"), video = Ad("video");
  w->LoadAd(inter, nullptr);
  w->LoadAd(video, nullptr);
  Fire(MediationEvent::INTERSTITIAL_LOAD_FAILED, {.reason = "no fill"});
  Fire(MediationEvent::REWARDED_VIDEO_LOAD_FAILED, {.reason = "no fill"});
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  EXPECT_EQ(inter->attempt, 1);
  EXPECT_EQ(video->attempt, 1);
  // The SDK has nothing at show time: the ad is emptied so it reloads at once.
  inter->SetLoaded();
  // The recorder was never told that an interstitial is ready, so the show is refused; attempt
  // drops from 1 to 0, which keeps the earlier failure from delaying the reload.
  EXPECT_FALSE(w->ShowAd(inter));
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  EXPECT_EQ(inter->attempt, 0);
  // A failed show ends the show unwatched and counts as a failed load.
  sdk->video_available = true;
  video->SetLoaded();
  ASSERT_TRUE(w->ShowAd(video));
  EXPECT_EQ(sdk->calls.back(), "ShowRewardedVideo between_scenes");
  EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
  Fire(MediationEvent::REWARDED_VIDEO_SHOW_FAILED, {.reason = "broken"});
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(w->ad_completed);
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
}

TEST_F(MediationTest, InterstitialShowTracksItsImpressionOnceAndCompletes) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial"), video = Ad("video");
  sdk->interstitial_ready = true;
  inter->SetLoaded();
  video->SetLoaded();  // the SDK has no video behind it
  ASSERT_TRUE(w->ShowAd(inter));
  EXPECT_EQ(sdk->calls.back(), "ShowInterstitial between_scenes");
  Fire(MediationEvent::INTERSTITIAL_OPENED);
  // Half a second is inside the one-second wait for impression data, so the show is tracked with
  // the data and not without it.
  Seconds(0.5);
  Fire(MediationEvent::IMPRESSION_DATA_READY, Impression("interstitial"));
  // This runs past the end of that wait, to prove that no second show is tracked once the data has
  // come.
  Seconds(2);
  Fire(MediationEvent::INTERSTITIAL_CLICKED);
  Fire(MediationEvent::INTERSTITIAL_CLOSED);
  // The impression stays attached to the show, so the click and the finish carry the same id and
  // value.
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"show interstitial @a1=0.5", "click interstitial @a1=0.5",
                                                  "finished interstitial @a1=0.5"}));
  EXPECT_TRUE(w->ad_completed);
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
}

TEST_F(MediationTest, ShowWithoutTimelyImpressionDataIsTrackedAfterOneSecond) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial");
  sdk->interstitial_ready = true;
  inter->SetLoaded();
  ASSERT_TRUE(w->ShowAd(inter));
  Fire(MediationEvent::INTERSTITIAL_OPENED);
  // 54 frames, just short of the one-second wait; the 12 that follow make 66 and cross it.
  Seconds(0.9);
  EXPECT_TRUE(Tracked().empty());
  Seconds(0.2);
  EXPECT_EQ(Tracked(), std::vector<std::string>{"show interstitial"});
  // Another full second shows that the late tracking happens once and does not repeat.
  Seconds(1);
  EXPECT_TRUE(Tracked().empty());
  // Impression data later than that second tracks a second show, as it always has.
  Fire(MediationEvent::IMPRESSION_DATA_READY, Impression("interstitial", 0));
  EXPECT_EQ(Tracked(), std::vector<std::string>{"show interstitial @a1=0"});
}

TEST_F(MediationTest, BannerImpressionIsABannerShow) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial");
  sdk->interstitial_ready = true;
  inter->SetLoaded();
  ASSERT_TRUE(w->ShowAd(inter));
  Fire(MediationEvent::INTERSTITIAL_CLOSED);
  // Tracked hands over the recorded lines and empties the list, so this drops the interstitial's
  // own events before the banner's are checked.
  Tracked();
  // The last ad shown was an interstitial, yet the event is tracked as a banner: the ad unit in
  // the data decides, not the latest show.
  Fire(MediationEvent::IMPRESSION_DATA_READY, Impression("banner", 0.01));
  EXPECT_EQ(Tracked(), std::vector<std::string>{"show banner @a1=0.01"});
  EXPECT_EQ(Quorvik::AdServices::interstitials_shown, 0);
}

TEST_F(MediationTest, RewardIsAwaitedAFewFramesAfterTheClose) {
  struct Case {
    int reward_after;  // frame steps after the close before the reward event; -1 never
    int closes_on;     // frame step on which the show ends
    bool completed;
  };
  // With a reward after 2 steps, frames 1 and 2 only wait, the event comes before frame 3, and
  // that frame ends the show as completed. With no reward the wait gives up on frame 5 and the
  // video counts as unwatched.
  for (const Case& c : {Case{2, 3, true}, Case{0, 1, true}, Case{-1, 5, false}}) {
    SCOPED_TRACE(c.reward_after);
    auto w = StartWrapper();
    auto video = Ad("video");
    sdk->video_available = true;
    video->SetLoaded();
    ASSERT_TRUE(w->ShowAd(video));
    sdk->video_available = false;
    Fire(MediationEvent::REWARDED_VIDEO_OPENED);
    Fire(MediationEvent::IMPRESSION_DATA_READY, Impression("rewarded_video"));
    Tracked();
    Fire(MediationEvent::REWARDED_VIDEO_CLOSED);
    int ended = 0;
    // Eight steps are more than the longest expected wait, so a show that failed to end would
    // leave ended at 0 and fail the check instead of looping on.
    for (int frame = 1; frame <= 8 && !ended; ++frame) {
      if (frame - 1 == c.reward_after) Fire(MediationEvent::REWARDED_VIDEO_REWARDED);
      Frames(1);
      if (w->state == AdService::STATE_ENABLED) ended = frame;
    }
    EXPECT_EQ(ended, c.closes_on);
    EXPECT_EQ(w->ad_completed, c.completed);
    // The finish is tracked once whether or not the reward came; only ad_completed tells the two
    // apart.
    EXPECT_EQ(Tracked(), std::vector<std::string>{"finished video @a1=0.5"});
    EXPECT_EQ(video->state, AdData::STATE_EMPTY);
    service->ads.clear();
  }
}

TEST_F(MediationTest, AShowThatNeverEndsIsEndedByTheFailSafe) {
  auto w = StartWrapper();
  auto video = Ad("video");
  sdk->video_available = true;
  video->SetLoaded();
  ASSERT_TRUE(w->ShowAd(video));
  Fire(MediationEvent::REWARDED_VIDEO_OPENED);
  // 294 frames, just under the five-second fail-safe; the next 12 bring the total to 306 and end
  // the show as not completed.
  Seconds(4.9);
  EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
  Seconds(0.2);
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(w->ad_completed);
}

TEST_F(MediationTest, PauseAndBannerHideReachTheSdk) {
  auto w = StartWrapper();
  w->OnApplicationPause(true);
  w->HideBannerAd();
  EXPECT_EQ(sdk->calls[sdk->calls.size() - 2], "Pause true");
  EXPECT_EQ(sdk->calls.back(), "HideBanner");
}

// The simulated SDK serves the wrapper on its own: fill, reward, no fill, a failed show and a
// show that never ends.
TEST_F(MediationTest, SimulatedSdkServesEveryOutcome) {
  struct Case {
    const char* name;
    kiln::SimulatedAdBehaviour behaviour;
    // loads means the ad is loaded two frames later, since LoadAd itself returns true even with no
    // fill. shows is what ShowAd returns, which is true even for a show that fails, because that
    // failure is reported afterwards.
    bool loads, shows, completed;
  };
  using L = kiln::SimulatedAdBehaviour::Load;
  const Case cases[] = {
      {"fill", {}, true, true, true},
      {"unrewarded", {.reward = false}, true, true, false},
      {"no fill", {.load = L::NO_FILL}, false, false, false},
      {"show fails", {.show_fails = true}, true, true, false},
      {"never ends", {.never_end = true}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sim = std::make_shared<kiln::SimulatedMediationSdk>();
    sim->behaviour = c.behaviour;
    // Takes the place of the recorder from SetUp, and must do so before StartWrapper, whose start
    // already talks to the installed SDK.
    kiln::MediationSdk::Set(sim);
    auto w = StartWrapper();
    auto video = Ad("video");
    ASSERT_TRUE(w->LoadAd(video, nullptr));
    Frames(2);
    EXPECT_EQ(video->state == AdData::STATE_LOADED, c.loads);
    // Without a fill there is nothing to show, so the case ends here once its ad is taken off the
    // service.
    if (!c.loads) {
      service->ads.clear();
      continue;
    }
    ASSERT_EQ(w->ShowAd(video), c.shows);
    Seconds(6);  // inside the fail-safe for every outcome
    EXPECT_EQ(w->state, AdService::STATE_ENABLED);
    EXPECT_EQ(w->ad_completed, c.completed);
    service->ads.clear();
  }
}

}  // namespace
}  // namespace QuorvikTest
