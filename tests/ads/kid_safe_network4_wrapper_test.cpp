// Kid-safe network 4's wrapper through its recording SDK: start with the developer id and token,
// loads, shows, its twelve events with tracking, the emptied ad when the SDK has none, the
// fail-safe; and the simulated SDK serving it alone.
#include <gtest/gtest.h>

#include "ads/ad_data.h"
#include "ads/kid_safe_network4_wrapper.h"
#include "engine/sdk/kid_safe_network4_sdk.h"
#include "tests/ads/network_fixture.h"

namespace QuorvikTest {
namespace {

using kiln::KidSafe4Event;
using Quorvik::KidSafeNetwork4Wrapper;

// Drives the wrapper from its start on configured keys through loads, shows and endings. The base
// fixture installs the recorder as sdk: its call log shows what the wrapper asked for, and its
// Dispatch plays the SDK's answers back. StartWrapper has to run before Ad, because an ad is built
// for, and added to, the service which that start put in place.
class KidSafe4Test : public RecordingSdkTest<kiln::KidSafeNetwork4Sdk, kiln::RecordingKidSafeNetwork4Sdk> {
 protected:
  std::shared_ptr<KidSafeNetwork4Wrapper> StartWrapper(const std::string& dev = "dev", const std::string& token = "tok") {
    auto w = std::make_shared<KidSafeNetwork4Wrapper>();
    Start(w, dev, token);
    return w;
  }
};

TEST_F(KidSafe4Test, StartsWithItsKeysAndHearsAllTwelveEvents) {
  auto w = StartWrapper();
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_EQ(sdk->calls, std::vector<std::string>{"Start dev tok"});
  EXPECT_EQ(sdk->subscribed(), static_cast<size_t>(kiln::KID_SAFE_4_EVENT_COUNT));

  sdk->calls.clear();
  Quorvik::AdServices::age_over_kids_protection_limit = true;
  StartWrapper();
  EXPECT_EQ(sdk->calls, std::vector<std::string>{"Start dev-nc tok-nc"});

  for (auto [dev, token] : {std::pair{"", "tok"}, std::pair{"dev", ""}}) {
    sdk->calls.clear();
    // The flag goes back to false because the fixture builds the alternative keys by appending
    // -nc: an empty key would become the non-empty -nc, and the wrapper would have something to
    // start with.
    Quorvik::AdServices::age_over_kids_protection_limit = false;
    auto off = StartWrapper(dev, token);
    EXPECT_EQ(off->state, AdService::STATE_DISABLED);
    EXPECT_TRUE(sdk->calls.empty());
  }
}

TEST_F(KidSafe4Test, LoadsAndLoadOutcomes) {
  auto w = StartWrapper();
  auto inter = Ad("interstitial"), video = Ad("video");
  EXPECT_TRUE(w->LoadAd(inter, nullptr));
  EXPECT_TRUE(w->LoadAd(video, nullptr));
  // Refused because the first request for this ad is still unanswered.
  EXPECT_FALSE(w->LoadAd(video, nullptr));
  EXPECT_FALSE(w->LoadAd(Ad("banner"), nullptr));
  EXPECT_EQ(sdk->calls.back(), "LoadRewardedVideo");
  EXPECT_EQ(inter->state, AdData::STATE_LOADING);
  sdk->Dispatch(KidSafe4Event::INTERSTITIAL_READY, "x");
  EXPECT_EQ(inter->state, AdData::STATE_LOADED);
  sdk->Dispatch(KidSafe4Event::REWARDED_VIDEO_NO_OFFERS, "x");
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
  EXPECT_EQ(video->attempt, 1);
  // Asking again does not reset the count, so the failure that follows takes attempt from 1 to 2.
  w->LoadAd(video, nullptr);
  sdk->Dispatch(KidSafe4Event::REWARDED_VIDEO_LOAD_FAILED, "x");
  EXPECT_EQ(video->attempt, 2);
  sdk->Dispatch(KidSafe4Event::INTERSTITIAL_NO_OFFERS, "x");
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  EXPECT_EQ(Tracked(), std::vector<std::string>{"load interstitial"});
}

TEST_F(KidSafe4Test, NoAdInTheSdkAtShowTimeEmptiesTheAdForAReload) {
  auto w = StartWrapper();
  auto video = Ad("video");
  // Marks the ad loaded by hand while the recorder has no video, so the wrapper finds out only
  // when it tries to show it.
  video->SetLoaded();
  EXPECT_FALSE(w->ShowAd(video));
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
  EXPECT_EQ(video->attempt, 0);  // asked again at once
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_TRUE(w->LoadAd(video, nullptr));
}

TEST_F(KidSafe4Test, ShowsTrackAndComplete) {
  struct Case {
    const char* name;
    std::string type;
    std::vector<KidSafe4Event> events;
    // Time run after the events: 5.1 gives 306 frames at 60 a second, past the fail-safe, while 0
    // runs no frame, so those shows must end on their events alone.
    double open_seconds;
    // In these cases a video is completed only if DONE came before CLOSED, while an interstitial
    // needs just its close.
    bool completed;
    std::vector<std::string> tracked;
  };
  using E = KidSafe4Event;
  const Case cases[] = {
      {"interstitial", "interstitial", {E::INTERSTITIAL_OPENED, E::INTERSTITIAL_CLOSED}, 0, true,
       {"show interstitial @interstitial=0.1", "finished interstitial"}},
      {"video done", "video", {E::REWARDED_VIDEO_OPENED, E::REWARDED_VIDEO_STARTED, E::REWARDED_VIDEO_DONE, E::REWARDED_VIDEO_CLOSED},
       0, true, {"show video @video=0.2", "finished video"}},
      {"video closed early", "video", {E::REWARDED_VIDEO_STARTED, E::REWARDED_VIDEO_CLOSED}, 0, false,
       {"show video @video=0.2", "finished video"}},
      {"never ends: fail-safe", "video", {E::REWARDED_VIDEO_STARTED}, 5.1, false, {"show video @video=0.2"}},
  };
  // These rates become the value of the tracked show. With no impression id the recorder prints
  // the format instead, so 0.2 for a video reads @video=0.2.
  Quorvik::AppConfigAdImpressionRate rate;
  rate.interstitial = 0.1;
  rate.video = 0.2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = StartWrapper();
    w->SetAdImpressionRate(rate);
    auto ad = Ad(c.type);
    sdk->interstitial_loaded = sdk->video_loaded = true;
    ad->SetLoaded();
    ASSERT_TRUE(w->ShowAd(ad));
    EXPECT_EQ(sdk->calls.back(), c.type == "video" ? "ShowRewardedVideo" : "ShowInterstitial");
    EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
    EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
    for (auto e : c.events) sdk->Dispatch(e, "unused");
    Seconds(c.open_seconds);
    EXPECT_EQ(w->state, AdService::STATE_ENABLED);
    EXPECT_EQ(w->ad_completed, c.completed);
    EXPECT_EQ(Tracked(), c.tracked);
    service->ads.clear();
  }
}

// The lambda makes a fresh wrapper for each outcome, after the helper has put that outcome's
// simulated SDK in place of the recorder.
TEST_F(KidSafe4Test, SimulatedSdkServesEveryOutcome) {
  PlaySimulatedOutcomes<kiln::KidSafeNetwork4Sdk, kiln::SimulatedKidSafeNetwork4Sdk>([this] { return StartWrapper(); }, "k");
}

}  // namespace
}  // namespace QuorvikTest
