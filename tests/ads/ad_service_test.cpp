// The network service base: own ads by type, the completion rule on the engine's real time, the
// fail-safe, the cleared outcome of a new show, impression rates, and tracking calls received by
// a loopback server with every value escaped.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_analytics_hook.h"
#include "ads/ad_console_hook.h"
#include "ads/impression_data.h"
#include "engine/platform/web_request.h"
#include "tests/ads/hub_fixture.h"
#include "tests/core/kit/loopback_server.h"

namespace QuorvikTest {
namespace {

using Quorvik::ImpressionData;

// Gives the tests one fake service, number 17, with two video ads and a panel ad. The tests rely
// on this order: ads[0] and ads[1] are the videos, both with the key "kvideo", and ads[2] is the
// panel "kpanel".
class ServiceTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    service = std::make_shared<FakeAdService>(17);
    service->title = "QuorAds";
    service->Init();
    for (const char* type : {"video", "video", "panel"}) {
      auto ad = std::make_shared<AdData>(17, std::string("k") + type, "", type, nullptr);
      ad->SetAdService(service);
      service->ads.push_back(ad);
    }
  }
  // Runs 60 updates for a second of time. Adding 0.5 rounds to the nearest whole frame, so 4.9
  // gives 294 even if the product comes out a hair below it.
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      kiln::Time::BeginFrame();
      service->Update();
    }
  }
  std::shared_ptr<FakeAdService> service;
};

TEST_F(ServiceTest, OwnAdsChangeTogetherByType) {
  // An empty key addresses ads by type alone, so this call is meant for both videos and must leave
  // the panel empty.
  service->SetAdLoaded("", "video");
  EXPECT_EQ(service->ads[0]->state, AdData::STATE_LOADED);
  EXPECT_EQ(service->ads[1]->attempt, -1);
  EXPECT_EQ(service->ads[2]->state, AdData::STATE_EMPTY);
  service->SetAdFailedToLoad("", "video");
  EXPECT_EQ(service->ads[0]->attempt, 0);  // right after a load: asked again at once
  EXPECT_EQ(service->ads[0]->preload_timeout, 0);
  service->SetAdEmpty("kpanel", "panel");
  EXPECT_EQ(service->ads[2]->preload_timeout, 3);
  // The answer is -1 when the service has no ad of that type.
  EXPECT_EQ(service->GetAdState("", "banner"), -1);
  EXPECT_EQ(service->GetAdState("kpanel", "panel"), AdData::STATE_EMPTY);
  // Playables and statics keep "no limit" whatever the service says.
  service->max_rewarded_video_attempts = 4;
  for (const char* type : {"playable", "static", "video"}) {
    // A new ad is made for each type after the limit was changed, because SetAdService is the step
    // that gives the ad its max_attempts.
    AdData ad(17, "", "", type, nullptr);
    ad.SetAdService(service);
    EXPECT_EQ(ad.max_attempts, std::string(type) == "video" ? 4 : -1) << type;
  }
}

TEST_F(ServiceTest, CompletionByTheRewardTimeOnRealTimeAndTheFailSafe) {
  struct Case {
    const char* name;
    float reward_time;
    double open_seconds;
    bool network_says, network_ends, expected;
  };
  // When the network does not report a finished ad, the time open decides: 12 seconds reach the
  // reward time of 10, 8 do not. A finished report counts after 1 second already. In the last two
  // rows nobody ends the show; the fail-safe does so between 4.9 and 6 seconds, which is short of
  // 10 but past 3.
  const std::vector<Case> cases = {
      {"closed unfinished after 12 s", 10, 12, false, true, true},
      {"closed unfinished after 8 s", 10, 8, false, true, false},
      {"finished", 10, 1, true, true, true},
      {"never ended: fail-safe, not watched", 10, 6, false, false, false},
      {"never ended, longer than a 3-s reward time", 3, 6, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppConfig::settings.ad_reward_time = c.reward_time;
    ASSERT_TRUE(service->ShowAd(service->ads[0]));
    // A wall-clock jump (daylight saving, a user change) decides nothing.
    kiln::Time::SetWallClockStart(std::chrono::system_clock::now() - std::chrono::hours(5));
    // A show that nobody ends is first run to 4.9 seconds to see that it is still open; the other
    // 1.1 seconds then carry it past the fail-safe.
    Frames(c.network_ends ? c.open_seconds : 4.9);
    if (c.network_ends) {
      service->EndShow(c.network_says);
    } else {
      EXPECT_EQ(service->state, AdService::STATE_SHOWING_AD);
      Frames(c.open_seconds - 4.9);
    }
    // The return to the enabled state also lets the next case show the same ad on the same
    // service.
    EXPECT_EQ(service->state, AdService::STATE_ENABLED);
    EXPECT_EQ(service->ad_completed, c.expected);
  }
}

TEST_F(ServiceTest, ANewShowClearsTheLastOutcome) {
  service->ad_completed = true;
  service->ad_started = true;
  // A plain AdService is used in place of the fake, so that its own ShowAd is tested. Its
  // ad_completed is set beforehand, as a fresh service could pass the check without clearing
  // anything.
  Quorvik::AdService base(99);
  base.ad_completed = true;
  auto panel = service->ads[2];
  EXPECT_TRUE(base.ShowAd(panel));  // a panel show: no showing state, outcome cleared
  EXPECT_FALSE(base.ad_completed);
  EXPECT_FALSE(base.ad_started);
  EXPECT_EQ(base.ad_showing, panel);
  EXPECT_EQ(base.ad_failed_timeout, 5.0f);
}

TEST_F(ServiceTest, TheConsoleHearsOfTheFinishedAdWhenItExists) {
  struct Console : Quorvik::AdConsoleHook {
    bool Exists() const override { return true; }
    void UpdateLastAdInfo(const std::string& t, const std::string& type, bool done) override {
      lines.push_back(t + " " + type + " " + (done ? "1" : "0"));
    }
    std::vector<std::string> lines;
  };
  auto console = std::make_shared<Console>();
  Quorvik::AdConsoleHook::Set(console);
  service->AdCompleted(true);  // no ad shown yet: no line
  service->ShowAd(service->ads[0]);
  service->EndShow(false);
  // With the hook removed, the second show must add no line, so the list holds the first show
  // alone. Its 0 is the unfinished result passed to EndShow.
  Quorvik::AdConsoleHook::Set(nullptr);
  service->ShowAd(service->ads[0]);
  service->EndShow(true);
  EXPECT_EQ(console->lines, std::vector<std::string>{"QuorAds video 0"});
}

TEST_F(ServiceTest, ImpressionRatesByType) {
  double rate = -1;
  EXPECT_FALSE(service->TryGetImpressionRate("video", rate));
  Quorvik::AppConfigAdImpressionRate r;
  r.static_ = 0.7;
  r.video = 2.5;
  service->SetAdImpressionRate(r);
  EXPECT_TRUE(service->TryGetImpressionRate("static", rate));
  EXPECT_DOUBLE_EQ(rate, 0.7);
  EXPECT_TRUE(service->TryGetImpressionRate("video", rate));
  EXPECT_DOUBLE_EQ(rate, 2.5);
  // A type without a rate returns false and writes 0 over the 2.5 left by the call before.
  EXPECT_FALSE(service->TryGetImpressionRate("native", rate));
  EXPECT_EQ(rate, 0);
  EXPECT_FALSE(service->TryGetImpressionRate("", rate));
}

TEST_F(ServiceTest, SessionCountsOfShows) {
  for (const char* type : {"interstitial", "interstitial_video", "video", "playable", "panel"})
    Quorvik::AdService::UpdateSessionAdStats("show", type);
  Quorvik::AdService::UpdateSessionAdStats("click", "video");
  // The playable has its own counter and stays out of the total, and the panel adds nothing to it:
  // 1 + 1 + 1 = 3. The click leaves the video count at 1.
  EXPECT_EQ(AdServices::interstitials_shown, 1);
  EXPECT_EQ(AdServices::interstitial_videos_shown, 1);
  EXPECT_EQ(AdServices::rewarded_videos_shown, 1);
  EXPECT_EQ(AdServices::playables_shown, 1);
  EXPECT_EQ(AdServices::total_shown, 3);
}

// Adds a loopback server as the tracker, and a placement whose keyword and ad key hold characters
// with a meaning in a URL, so that a missing escape changes the request.
class TrackingTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    server.Set("/", {200, ""});
    AppConfig::settings.ad_tracker_enabled = true;
    AppConfig::settings.ad_tracker_link = server.Url() + "/track";
    kiln::Application::SetVersion("1.2.3");
    placement = std::make_shared<AdLocation>();
    placement->keyword = std::make_shared<AdLocationKeyword>("a&b#c");
    placement->ad_id = 12;
    placement->campaign_id = 5;
    placement->ad = std::make_shared<AdData>(17, "k=1&x y", "", "video", placement);
  }
  void TearDown() override {
    // The placement holds an ad that was itself built with the placement, so this side of the pair
    // is dropped first. The hook is shared by the whole program and would otherwise reach the next
    // test.
    placement->ad.reset();
    Quorvik::AdAnalyticsHook::Set(nullptr);
    ServiceTest::TearDown();
  }
  // Waits for the requests under way, then returns all that the server has received in this test,
  // so n is a running total and not the number since the last call. Sorting makes the result
  // independent of the order of arrival.
  std::vector<std::string> Hits(size_t n) {
    kiln::Http::WaitAll(5);
    EXPECT_TRUE(server.WaitForRequests(n));
    auto targets = server.Targets();
    std::sort(targets.begin(), targets.end());
    return targets;
  }
  LoopbackServer server;
  std::shared_ptr<AdLocation> placement;
};

TEST_F(TrackingTest, EveryValueIsEscapedAndTheKeysKeepTheirOrder) {
  struct Recorder : Quorvik::AdAnalyticsHook {
    void TrackAdImpressions(const std::string& t, const std::string& e, const AdLocation* p, const std::string& type,
                            const ImpressionData* i) override {
      seen.push_back(t + "|" + e + "|" + (p ? p->keyword_text() : "-") + "|" + type + "|" + (i ? i->ad_source : "-"));
    }
    std::vector<std::string> seen;
  };
  auto recorder = std::make_shared<Recorder>();
  Quorvik::AdAnalyticsHook::Set(recorder);
  service->title = "Net&Co #1";
  ImpressionData impression;
  impression.ad_source = "src&=?";
  // The show is counted before its URL is built, hence ad_count=1 for the first show.
  service->TrackEvent("show", placement.get(), "video", &impression);
  auto hits = Hits(1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0],
            "/track?action=show&ad_network=Net%26Co%20%231&ad_network_id=17&ad_type=video&ad_count=1"
            "&ad_source=src%26%3D%3F&ad_id=12&ad_key=k%3D1%26x%20y&ad_location=a%26b%23c&ad_campaign_id=5"
            "&platform=android&bundle_id=com.quorvik.app.test&app_version=1.2.3");
  // The hook gets the raw values; the escaping is applied to the URL alone.
  EXPECT_EQ(recorder->seen, std::vector<std::string>{"Net&Co #1|show|a&b#c|video|src&=?"});
}

TEST_F(TrackingTest, WhatEachEventCarries) {
  struct Case {
    const char* event;
    const char* type;
    bool with_impression;
    const char* source;
    const char* expected;  // the tracker URL after the link, before the platform keys; "" = not sent
  };
  // The show carries ad_count, which is 0 because a playable is not part of the total. A click
  // with an impression carries ad_source, and an empty source becomes "unknown"; the load drops
  // its "x". Without a placement, the keys from ad_id to ad_campaign_id are left out.
  const std::vector<Case> cases = {
      {"show", "playable", false, "", "?action=show&ad_network=QuorAds&ad_network_id=17&ad_type=playable&ad_count=0"},
      {"click", "video", false, "", "?action=click&ad_network=QuorAds&ad_network_id=17&ad_type=video"},
      {"click", "video", true, "", "?action=click&ad_network=QuorAds&ad_network_id=17&ad_type=video&ad_source=unknown"},
      {"load", "video", true, "x", "?action=load&ad_network=QuorAds&ad_network_id=17&ad_type=video"},
      {"request", "video", false, "", ""},
      {"", "video", false, "", ""},
      {"show", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + c.type);
    ImpressionData impression;
    impression.ad_source = c.source;
    // A row with an empty expected text skips the URL check but still goes through TrackEvent, so
    // the count after the loop shows whether it was dropped.
    if (*c.expected)
      EXPECT_EQ(service->TrackerUrl(c.event, nullptr, c.type, c.with_impression ? &impression : nullptr),
                AppConfig::settings.ad_tracker_link + c.expected);
    service->TrackEvent(c.event, nullptr, c.type, c.with_impression ? &impression : nullptr);
  }
  EXPECT_EQ(Hits(4).size(), 4u);  // the request (tracker of requests off) and the empty ones are dropped
  EXPECT_EQ(AdServices::playables_shown, 1);
  // The total stays 0: the playable is outside it, and the show with an empty type is not counted.
  EXPECT_EQ(AdServices::total_shown, 0);
  AppConfig::settings.ad_requests_tracker_enabled = true;
  service->TrackEvent("request", nullptr, "video", nullptr);
  // The total is the four requests from the loop plus the request event, now that its switch is
  // on.
  EXPECT_EQ(Hits(5).size(), 5u);
}

}  // namespace
}  // namespace QuorvikTest
