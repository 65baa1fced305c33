// Kid-safe network 3's wrapper through its recording SDK: start-up configuration, placement
// lists, loads and shows by placement id, its events with tracking, the fail-safe; and the
// simulated SDK serving it alone.
#include <gtest/gtest.h>

#include <set>

#include "ads/ad_data.h"
#include "ads/kid_safe_network3_wrapper.h"
#include "engine/core/random.h"
#include "engine/sdk/kid_safe_network3_sdk.h"
#include "tests/ads/network_fixture.h"

namespace QuorvikTest {
namespace {

using kiln::KidSafe3Event;
using kiln::KidSafe3Kind;
using Quorvik::KidSafeNetwork3Wrapper;

class KidSafe3Test : public RecordingSdkTest<kiln::KidSafeNetwork3Sdk, kiln::RecordingKidSafeNetwork3Sdk> {
 protected:
  // The default key enables the wrapper; an empty one leaves it disabled with no SDK call made.
  std::shared_ptr<KidSafeNetwork3Wrapper> StartWrapper(const std::string& key = "on") {
    auto w = std::make_shared<KidSafeNetwork3Wrapper>();
    Start(w, key);
    return w;
  }
};

TEST_F(KidSafe3Test, StartConfiguresBothKinds) {
  for (bool skipable : {false, true}) {
    // The recorder is shared by both passes, so the calls of the first must go before the second
    // is compared.
    sdk->calls.clear();
    // Set before the start, because the close button is configured there and not at show time.
    AppConfig::settings.kidsafe3_skipable_ads = skipable;
    auto w = StartWrapper();
    EXPECT_EQ(w->state, AdService::STATE_ENABLED);
    // The order counts as well as the content. Only the video's close button follows the setting;
    // interstitials have no such call.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{
                              "Start logging", "Production interstitial", "TestMode interstitial off",
                              "Landscape interstitial", "Callback interstitial", "Production video", "TestMode video off",
                              "Landscape video", skipable ? "CloseButton warning" : "CloseButton none", "Callback video"}));
  }
  sdk->calls.clear();
  auto off = StartWrapper("");
  EXPECT_EQ(off->state, AdService::STATE_DISABLED);
  EXPECT_TRUE(sdk->calls.empty());
}

TEST_F(KidSafe3Test, OlderPlayersUseTheNoCompKeys) {
  // Set before the start, where the wrapper chooses its app key; a later change would come too
  // late for app_key.
  Quorvik::AdServices::age_over_kids_protection_limit = true;
  auto w = StartWrapper();
  EXPECT_EQ(w->app_key, "on-nc");
  auto ad = Ad("video", "1");
  // The ad has both keys, and the load must use 77 and not "1".
  ad->key_no_comp = "77";
  ASSERT_TRUE(w->LoadAd(ad, nullptr));
  EXPECT_EQ(sdk->calls.back(), "Load video 77");
}

TEST_F(KidSafe3Test, PlacementListsAreReadPartByPart) {
  // Each part keeps its position. Spaces are trimmed and a minus sign is read, but text, an empty
  // part, a fraction ("3.5" is not cut to 3) and a number too big for an int all become 0.
  EXPECT_EQ(KidSafeNetwork3Wrapper::ParseStringArrToIntArr({"111", " 222 ", "x", "", "3.5", "-4", "99999999999"}),
            (std::vector<int>{111, 222, 0, 0, 0, -4, 0}));
}

TEST_F(KidSafe3Test, LoadDrawsAListedPlacementAndShowPlaysTheFirstAvailable) {
  // A fixed seed makes the 60 draws below the same on each run.
  kiln::Random::InitState(7);
  auto w = StartWrapper();
  auto ad = Ad("interstitial", "111;222;333");
  std::set<std::string> asked;
  for (int i = 0; i < 60; ++i) {
    // LoadAd refuses an ad that is not empty, and the previous pass left it loading.
    ad->state = AdData::STATE_EMPTY;
    ASSERT_TRUE(w->LoadAd(ad, nullptr));
    asked.insert(sdk->calls.back());
  }
  EXPECT_EQ(asked, (std::set<std::string>{"Load interstitial 111", "Load interstitial 222", "Load interstitial 333"}));
  EXPECT_EQ(ad->state, AdData::STATE_LOADING);
  EXPECT_FALSE(w->LoadAd(ad, nullptr));  // not empty

  sdk->available = {{KidSafe3Kind::INTERSTITIAL, 333}, {KidSafe3Kind::INTERSTITIAL, 222}, {KidSafe3Kind::VIDEO, 111}};
  ad->SetLoaded();
  // The ad's own list sets the order, not the SDK's: 111 is available only as a video, so 222
  // comes next, ahead of 333.
  EXPECT_EQ(w->SelectKeyForShow(*ad), 222);
  ASSERT_TRUE(w->ShowAd(ad));
  EXPECT_EQ(sdk->calls.back(), "Play interstitial 222");
  EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
}

TEST_F(KidSafe3Test, UnusableKeysAndTypes) {
  auto w = StartWrapper();
  auto empty_list = Ad("video", "");
  // No placement can be drawn from an empty list, so no request goes out and the ad stays empty.
  EXPECT_FALSE(w->LoadAd(empty_list, nullptr));  // logged; asked again next frame
  EXPECT_EQ(empty_list->state, AdData::STATE_EMPTY);
  auto unreadable = Ad("video", "abc");
  ASSERT_TRUE(w->LoadAd(unreadable, nullptr));
  // Unreadable text is not an empty list: it becomes placement 0 and is still requested.
  EXPECT_EQ(sdk->calls.back(), "Load video 0");
  EXPECT_FALSE(w->LoadAd(Ad("banner", "1"), nullptr));
  EXPECT_FALSE(w->ShowAd(Ad("banner", "1")));
}

TEST_F(KidSafe3Test, NoAdAtShowTimeEmptiesTheAdForAReload) {
  auto w = StartWrapper();
  auto ad = Ad("video", "5");
  ad->SetLoaded();
  // The ad counts as loaded, but the SDK has nothing available for placement 5, so the show is
  // refused before the wrapper changes state.
  EXPECT_FALSE(w->ShowAd(ad));
  EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
  // The miss does not count as a failed load, so no back-off holds up the reload.
  EXPECT_EQ(ad->attempt, 0);
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
}

TEST_F(KidSafe3Test, EventsLoadShowAndFinish) {
  Quorvik::AppConfigAdImpressionRate rate;
  rate.video = 0.25;
  auto w = StartWrapper();
  w->SetAdImpressionRate(rate);
  auto video = Ad("video", "5"), video2 = Ad("video", "6"), inter = Ad("interstitial", "7");
  // Only placement 5 is requested, yet its events also change the other video ad; the interstitial
  // stays as it was.
  w->LoadAd(video, nullptr);
  sdk->Dispatch(KidSafe3Kind::VIDEO, 5, KidSafe3Event::LOADED);
  EXPECT_EQ(video->state, AdData::STATE_LOADED);
  EXPECT_EQ(video2->state, AdData::STATE_LOADED);  // by type
  EXPECT_EQ(inter->state, AdData::STATE_EMPTY);
  sdk->Dispatch(KidSafe3Kind::VIDEO, 5, KidSafe3Event::EMPTY);
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
  EXPECT_EQ(video2->state, AdData::STATE_EMPTY);
  sdk->Dispatch(KidSafe3Kind::VIDEO, 5, KidSafe3Event::ALREADY_LOADED);
  EXPECT_EQ(video->state, AdData::STATE_LOADED);
  // LOADED and ALREADY_LOADED both marked the ads loaded, but only one load is tracked, and EMPTY
  // adds nothing. Tracked() hands over what came since the last call, which is why it is empty
  // further down.
  EXPECT_EQ(Tracked(), std::vector<std::string>{"load video"});

  // A close while nothing shows does nothing.
  sdk->Dispatch(KidSafe3Kind::VIDEO, 5, KidSafe3Event::CLOSED);
  EXPECT_EQ(video->state, AdData::STATE_LOADED);
  EXPECT_TRUE(Tracked().empty());

  sdk->available = {{KidSafe3Kind::VIDEO, 5}};
  ASSERT_TRUE(w->ShowAd(video));
  for (auto e : {KidSafe3Event::SHOWN, KidSafe3Event::CLICKED, KidSafe3Event::ENDED, KidSafe3Event::CLOSED})
    sdk->Dispatch(KidSafe3Kind::VIDEO, 5, e);
  // Four events give three tracked ones: CLOSED has none of its own and only ends the show. The
  // show event carries the 0.25 rate set above.
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"show video @video=0.25", "click video", "finished video"}));
  EXPECT_TRUE(w->ad_started);
  // ENDED came before CLOSED, so the video counts as watched without any reward time having
  // passed.
  EXPECT_TRUE(w->ad_completed);
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_EQ(video->state, AdData::STATE_EMPTY);
}

TEST_F(KidSafe3Test, HowAShowEnds) {
  struct Case {
    const char* name;
    std::string type;
    std::vector<KidSafe3Event> events;
    // Time run after the listed events, with the show still open unless one of them ended it.
    double open_seconds;
    bool showing, completed;  // with a reward time of 3 s
  };
  using E = KidSafe3Event;
  // A closed interstitial counts as completed at once, while a video without ENDED must have been
  // open for 3 s: closed after 0 s it fails, after 4 s it passes. The fail-safe acts at 5 s, so
  // 4.8 s is still showing, and 5.2 s has ended and counts as completed because 5 is past 3.
  const Case cases[] = {
      {"interstitial closed", "interstitial", {E::SHOWN, E::CLOSED}, 0, false, true},
      {"video closed early", "video", {E::SHOWN, E::CLOSED}, 0, false, false},
      {"video closed after the reward time", "video", {E::SHOWN}, 4, false, true},
      {"failed to show", "video", {E::FAILED_TO_SHOW}, 0, false, false},
      {"never ends: fail-safe", "video", {E::SHOWN}, 5.2, false, true},  // open past the reward time
      {"still open", "video", {E::SHOWN}, 4.8, true, false},
  };
  AppConfig::settings.ad_reward_time = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = StartWrapper();
    auto ad = Ad(c.type, "5");
    const KidSafe3Kind kind = c.type == "video" ? KidSafe3Kind::VIDEO : KidSafe3Kind::INTERSTITIAL;
    sdk->available = {{kind, 5}};
    ad->SetLoaded();
    ASSERT_TRUE(w->ShowAd(ad));
    for (auto e : c.events) sdk->Dispatch(kind, 5, e);
    Seconds(c.open_seconds);
    // This close has to come after the wait, so it cannot stand in the event list. The case is
    // found by its name: rename both together.
    if (std::string(c.name) == "video closed after the reward time") sdk->Dispatch(kind, 5, E::CLOSED);
    EXPECT_EQ(w->state == AdService::STATE_SHOWING_AD, c.showing);
    // Completion is compared only once the show has ended.
    if (!c.showing) EXPECT_EQ(w->ad_completed, c.completed);
    // Events reach ads by type, so this case's ad is taken off the list before the next case adds
    // its own.
    service->ads.clear();
  }
}

TEST_F(KidSafe3Test, SimulatedSdkServesEveryOutcome) {
  // Runs the shared scenarios on the simulated SDK type in place of the recording one. They get
  // their wrappers through the lambda, and the key lists two placements, so loads have a choice to
  // make.
  PlaySimulatedOutcomes<kiln::KidSafeNetwork3Sdk, kiln::SimulatedKidSafeNetwork3Sdk>([this] { return StartWrapper(); }, "5;6");
}

}  // namespace
}  // namespace QuorvikTest
