// Web analytics against a loopback collector: the exact hits, the queue before the
// configuration, sampling and country rules, and the ad tracking calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ab_testing.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "core/time_utils.h"
#include "core/url_encoding.h"
#include "core/web_analytics.h"
#include "engine/platform/web_request.h"
#include "engine/routine/time.h"
#include "tests/core/kit/kit_fixture.h"
#include "tests/core/kit/loopback_server.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfig;
using Quorvik::WebAnalytics;

// Drives the analytics client frame by frame and compares the requests that a local HTTP server
// receives with the exact expected targets. Hits tracked before the configuration is loaded wait
// in url_stack with placeholders, and the next Update after the load fills them in and sends them,
// or drops them if the device is not sampled. Later hits go out directly. Client and configuration
// are static state, so a test that plays a second run calls Restart and then
// WebAnalytics::ResetForTests before Init.
class WebAnalyticsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
    server.Set("/", {200, ""});
    AppConfig::endpoints.web_analytics_url = server.Url();
    AppConfig::has_data = true;
    AppConfig::info.country = "DE";
    AppConfig::settings.ga_id = "UA-7";
    // An empty list makes CanSendEvent refuse, as CountryRules shows, so the list names a code
    // that differs from the country DE set above.
    AppConfig::settings.ga_disabled_countries = "zz";
    // A fixed draw keeps the sampling decision the same in each run; tests that need another
    // outcome replace it.
    WebAnalytics::random_unit = [] { return 0.25; };
  }
  // One frame of the client; `waited` adds the milliseconds a queued hit waits in it.
  void Frame() {
    // The clock moves before Update, so the delta added to waited below belongs to the same frame
    // that Update has just handled.
    kiln::Time::BeginFrame();
    WebAnalytics::Update();
    waited += static_cast<double>(Quorvik::TimeUtils::capped_unscaled_delta_time()) * 1000.0;
  }
  // The targets the collector received, sorted: hits are sent without waiting for each other,
  // so they may arrive in any order (each carries its own queue time).
  std::vector<std::string> Hits(size_t n) {
    kiln::Http::WaitAll(5);
    // This is an EXPECT because the function returns a value, and ASSERT macros need a void
    // function. A shortfall shows up again in the caller's size check.
    EXPECT_TRUE(server.WaitForRequests(n));
    // The server's list is cumulative: a second call in the same test must count the earlier hits
    // too, as with Hits(2) and then Hits(4).
    auto targets = server.Targets();
    std::sort(targets.begin(), targets.end());
    return targets;
  }
  // The id is encoded here in the same way as in a hit, so the comparison holds whatever
  // characters it contains.
  std::string Cid() const { return Quorvik::UrlEncoding::EncodeQueryValue(Quorvik::SavedData::player_id); }
  static std::string Tail() { return "&ua=Quorvik%2F1%20%28Android%3B%20Kiln%20Player%29&sr=1024x768&vp=1024x768"; }

  LoopbackServer server;
  double waited = 0;
};

TEST_F(WebAnalyticsTest, QueuedLoaderAndEventReachTheCollectorOnceLoaded) {
  WebAnalytics::Init();
  WebAnalytics::TrackPageview("Loader");
  WebAnalytics::TrackEvent("Game Menu", "Tap Play");
  // Queued with the placeholders while the configuration loads.
  ASSERT_TRUE(WebAnalytics::url_stack.has_value());
  ASSERT_EQ(WebAnalytics::url_stack->size(), 2u);
  EXPECT_NE(WebAnalytics::url_stack->at(0).url.find("tid=*ga_id*&t=screenview"), std::string::npos);
  EXPECT_NE(WebAnalytics::url_stack->at(0).url.find("&av=*app_version*&"), std::string::npos);

  // Time alone does not flush the queue; these frames only add to the waiting time that is later
  // reported as qt.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(server.Targets().empty());
  AppConfig::state.store(AppConfig::STATE_LOADED);
  Frame();
  ASSERT_EQ(WebAnalytics::state, WebAnalytics::STATE_ENABLED);
  // Taken after the sending frame, because that frame's delta counts as waiting too. Both hits
  // were queued before the first frame, so they share one value, cut to whole milliseconds.
  const std::string qt = "&qt=" + std::to_string(static_cast<long long>(waited));

  auto hits = Hits(2);
  ASSERT_EQ(hits.size(), 2u);
  // The event comes first although it was tracked second, because "t=event" sorts before
  // "t=screenview".
  EXPECT_EQ(hits[0], "/collect?v=1&ds=app&tid=UA-7&t=event&cid=" + Cid() + "&ec=Game%20Menu&ea=Tap%20Play" + Tail() + qt);
  EXPECT_EQ(hits[1], "/collect?v=1&ds=app&tid=UA-7&t=screenview&cid=" + Cid() + "&cd=Loader&an=app&av=1.2.3" + Tail() + qt);

  // Once enabled, hits go out at once, without a queue time; an assigned A/B test is named last.
  Quorvik::ABTesting::test_id = 4;
  Quorvik::ABTesting::variant_id = 2;
  Quorvik::ABTesting::set_state(Quorvik::ABTesting::STATE_ENABLED);
  // The third argument is left empty and adds no parameter to the hit, while the 30 after it
  // becomes ev=30.
  WebAnalytics::TrackEvent("FPS", "After 1 min", std::nullopt, 30);
  WebAnalytics::TrackEvent("Only category");
  hits = Hits(4);
  ASSERT_EQ(hits.size(), 4u);
  // In sorted order the four targets are FPS, Game Menu, Only category and the screen view, so the
  // two new hits are at 0 and 2.
  EXPECT_EQ(hits[0], "/collect?v=1&ds=app&tid=UA-7&t=event&cid=" + Cid() + "&ec=FPS&ea=After%201%20min&ev=30" + Tail() +
                         "&xid=4&xvar=2");
  EXPECT_EQ(hits[2], "/collect?v=1&ds=app&tid=UA-7&t=event&cid=" + Cid() + "&ec=Only%20category" + Tail() + "&xid=4&xvar=2");
}

TEST_F(WebAnalyticsTest, ValuesAreEncodedAndOnlyThePlaceholdersAreReplaced) {
  kiln::Application::SetVersion("1.2 beta&x");
  // The ampersand must arrive as %26; unencoded it would end the id and begin a second tid
  // parameter.
  AppConfig::settings.ga_id = "UA 7&tid=evil";
  WebAnalytics::Init();
  // The page name contains the placeholder texts itself. Its asterisks are encoded as %2A, so
  // filling in the real id and version leaves the name alone.
  WebAnalytics::TrackPageview("*ga_id* & *app_version*");
  AppConfig::state.store(AppConfig::STATE_LOADED);
  Frame();
  auto hits = Hits(1);
  ASSERT_EQ(hits.size(), 1u);
  // Finding the text at position 0 is a prefix test; the rest of the target holds the player id
  // and the screen values.
  EXPECT_EQ(hits[0].rfind("/collect?v=1&ds=app&tid=UA%207%26tid%3Devil&t=screenview&cid=", 0), 0u) << hits[0];
  EXPECT_NE(hits[0].find("&cd=%2Aga_id%2A%20%26%20%2Aapp_version%2A&an=app&av=1.2%20beta%26x&ua="), std::string::npos)
      << hits[0];
}

TEST_F(WebAnalyticsTest, SamplingIsDecidedOncePerInstall) {
  // The draw of 0.7 lies above the tracked share of 0.5, so this device is left out.
  WebAnalytics::random_unit = [] { return 0.7; };
  AppConfig::settings.ga_track_amount = 0.5;
  WebAnalytics::Init();
  WebAnalytics::TrackPageview("Loader");
  AppConfig::state.store(AppConfig::STATE_LOADED);
  Frame();
  EXPECT_EQ(WebAnalytics::state, WebAnalytics::STATE_SKIPPED);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Quorvik::SavedData::GetInt(WebAnalytics::GA_TRACK_ENABLED, -1), 0);

  // Next run: the setting rose to 1.0, the device stays untracked. The game saves when it
  // goes to the background, before the next run.
  Quorvik::SavedData::Save();
  Restart();
  WebAnalytics::ResetForTests();
  AppConfig::settings.ga_track_amount = 1.0;
  WebAnalytics::Init();
  EXPECT_DOUBLE_EQ(WebAnalytics::device_track_amount, 0.7);
  WebAnalytics::TrackPageview("Loader");
  Frame();
  // A new comparison would let the device in, since 0.7 is below 1.0. The skipped state shows that
  // the saved 0 decides.
  EXPECT_EQ(WebAnalytics::state, WebAnalytics::STATE_SKIPPED);
  kiln::Http::WaitAll(5);
  EXPECT_TRUE(server.Targets().empty());
}

TEST_F(WebAnalyticsTest, CountryRules) {
  struct Case {
    std::string countries, country;
    bool ga_disabled;
    bool can_send;
  };
  // Codes match in either case on both sides ("de" with "DE", "DE" with "de"), an empty list
  // refuses, and ga_disabled refuses even where the list does not name the country.
  const std::vector<Case> cases = {
      {"de;fr", "DE", false, false}, {"de;fr", "AT", false, true}, {"", "AT", false, false},
      {"zz", "AT", true, false},     {"DE", "de", false, false},
  };
  for (const Case& c : cases) {
    AppConfig::settings.ga_disabled_countries = c.countries;
    AppConfig::settings.ga_disabled = c.ga_disabled;
    AppConfig::info.country = c.country;
    EXPECT_EQ(WebAnalytics::CanSendEvent(), c.can_send) << c.countries << " / " << c.country;
  }
  AppConfig::has_data = false;
  EXPECT_FALSE(WebAnalytics::CanSendEvent());
}

TEST_F(WebAnalyticsTest, GlobalSessionOnlyOnAFirstRunWithAnId) {
  AppConfig::settings.global_ga_id = "UA-G";
  WebAnalytics::Init();
  AppConfig::state.store(AppConfig::STATE_LOADED);
  Frame();
  auto hits = Hits(1);
  // No tracking call was made in this test, so the single hit is the global session that the
  // client sends by itself.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], "/collect?v=1&ds=app&tid=UA-G&ds=app&t=event&cid=" + Cid() +
                         "&ec=App&ea=Version&el=Kiln_2021-02-25&an=com.quorvik.app.test&sr=1024x768");

  Restart();
  WebAnalytics::ResetForTests();
  WebAnalytics::Init();
  Frame();
  kiln::Http::WaitAll(5);
  // The server lives through the restart and keeps its list, so a total of one means that the
  // second run added nothing.
  EXPECT_EQ(server.Targets().size(), 1u);
}

TEST_F(WebAnalyticsTest, TrackerCallsCarryPlatformBundleAndVersion) {
  Quorvik::StatsTracker::CallUrl(server.Url() + "/track?action=show");  // tracker off: nothing
  AppConfig::settings.ad_tracker_enabled = true;
  Quorvik::StatsTracker::CallUrl(server.Url() + "/track?action=show&ad_type=video");
  // This link already names a platform. Its ios is kept and no second platform parameter is added,
  // while bundle and version still are.
  Quorvik::StatsTracker::CallUrl(server.Url() + "/track?action=load&platform=ios");
  auto hits = Hits(2);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], "/track?action=load&platform=ios&bundle_id=com.quorvik.app.test&app_version=1.2.3");
  EXPECT_EQ(hits[1], "/track?action=show&ad_type=video&platform=android&bundle_id=com.quorvik.app.test&app_version=1.2.3");
  auto logs = Quorvik::SDKDebugStore::Snapshot();
  // Three calls were made but only two are logged: the one made while the tracker was off leaves
  // no line.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[1].service_name, Quorvik::ServiceName::StatsTracker);
  EXPECT_EQ(logs[1].message.rfind("StatsTracker CallUrl (url: ", 0), 0u);
}

}  // namespace
}  // namespace QuorvikTest

namespace QuorvikTest {
namespace {

TEST_F(WebAnalyticsTest, TheQueueBeforeTheConfigurationIsCappedDroppingTheOldest) {
  // The state is set directly, without Init, so the hits pile up in the queue.
  WebAnalytics::state = WebAnalytics::STATE_INITIALIZING;  // no configuration loads
  const int hits = static_cast<int>(WebAnalytics::MAX_QUEUED_HITS) + 100;
  for (int i = 0; i < hits; ++i) WebAnalytics::TrackPageview("Scene" + std::to_string(i));
  ASSERT_TRUE(WebAnalytics::url_stack.has_value());
  ASSERT_EQ(WebAnalytics::url_stack->size(), WebAnalytics::MAX_QUEUED_HITS);
  // The 100 hits over the limit push out Scene0 to Scene99, which leaves Scene100 at the front.
  EXPECT_NE(WebAnalytics::url_stack->front().url.find("&cd=Scene100&"), std::string::npos);
  EXPECT_NE(WebAnalytics::url_stack->back().url.find("&cd=Scene" + std::to_string(hits - 1) + "&"), std::string::npos);
  // The warning appears once, although 100 hits were dropped.
  EXPECT_EQ(log.Count("WebAnalytics: the queue of hits is full"), 1);
}

}  // namespace
}  // namespace QuorvikTest
