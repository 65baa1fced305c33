// The fan-out of shown ads: the count in saved data, which events with which parameters reach
// the mobile analytics and attribution services, the milestones and the day of installation.
#include <gtest/gtest.h>

#include <chrono>

#include "core/analytics_helper.h"
#include "engine/routine/time.h"
#include "tests/core/analytics/analytics_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AnalyticsHelper;
using Quorvik::ImpressionData;
using Quorvik::SavedData;

// Sends shown ads through the analytics helper and compares what the recording services received,
// event by event. A show raises the count in saved data, and that count, the time of the first
// launch and the optional impression record decide which further events follow. The tests
// therefore set the saved count and first launch before the show and start the mobile analytics
// wrapper first, except where holding events back is the point. The last test covers a separate
// job, adding the ad source to a tracking address.
ImpressionData Impression() {
  ImpressionData d;
  d.impression_id = "imp-1";
  d.ad_platform = "mediation";
  d.ad_source = "network a";
  d.ad_unit_name = "between";
  d.ad_format = "INTERSTITIAL";
  d.currency = "EUR";
  d.value = 0.0125;
  return d;
}

double NowSeconds() { return std::chrono::duration<double>(kiln::Time::Now().time_since_epoch()).count(); }

class AnalyticsHelperTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The key and secret must not be empty, or the attribution wrapper would stop tracking and the
    // event lists below would stay empty.
    Quorvik::AttributionWrapper::Init("key", "secret");
    // Init itself records calls, among them "event app_open"; clearing them lets the tests compare
    // complete lists of what the shows caused.
    attribution->Clear();
  }
  // Without an impression record a show still counts; the record adds the revenue entry and the
  // "ad_impression" event.
  void Show(int times, const ImpressionData* impression = nullptr, const std::string& type = "interstitial") {
    for (int i = 0; i < times; ++i) AnalyticsHelper::TrackAdImpressions("Mediation", "show", nullptr, type, impression);
  }
};

TEST_F(AnalyticsHelperTest, OnlyShowsOfAdsThatAreNotPanelsCount) {
  StartMobileAnalytics(true);
  for (const char* event : {"request", "click", "finished", "load"}) AnalyticsHelper::TrackAdImpressions("N", event, nullptr, "video", nullptr);
  AnalyticsHelper::TrackAdImpressions("N", "show", nullptr, "panel", nullptr);
  AnalyticsHelper::TrackAdImpressions("N", std::nullopt, nullptr, "video", nullptr);
  // The key is missing rather than 0: events that don't count leave saved data untouched.
  EXPECT_FALSE(SavedData::HasKey("total_ads_finished"));
  EXPECT_TRUE(analytics->events().empty());
  EXPECT_TRUE(attribution->events().empty());
  Show(1, nullptr, "video");
  EXPECT_EQ(SavedData::GetInt("total_ads_finished"), 1);
}

TEST_F(AnalyticsHelperTest, TenthShowSendsTheMilestoneToBothServicesWithItsRecord) {
  StartMobileAnalytics(true);
  // One show then lifts the count from 9 to 10, which is a milestone.
  SavedData::SetInt("total_ads_finished", 9);
  SavedData::first_launch_timestamp = 0;  // no day events here
  ImpressionData impression = Impression();
  Show(1, &impression);
  EXPECT_EQ(SavedData::GetInt("total_ads_finished"), 10);

  // The order is part of the check: the counted event with the new total, then the milestone
  // without parameters, then the revenue taken from the impression record.
  EXPECT_EQ(attribution->events(),
            (std::vector<std::string>{"event ad_finished ad_network=Mediation ad_type=interstitial finished_count=10",
                                      "event ad_finished_10",
                                      "revenue mediation 0.0125 EUR ad_unit_name=between impression_id=imp-1 "
                                      "network_name=network a ad_type=INTERSTITIAL"}));
  auto events = analytics->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "ad_finished");
  // The count travels as text but the revenue as a number, and the comparison covers the type as
  // well as the value.
  EXPECT_EQ(events[0].parameters,
            (kiln::MobileAnalyticsParameters{{"ad_network", std::string("Mediation")},
                                             {"ad_type", std::string("interstitial")},
                                             {"finished_count", std::string("10")},
                                             {"ad_platform", std::string("mediation")},
                                             {"ad_source", std::string("network a")},
                                             {"ad_unit_name", std::string("between")},
                                             {"ad_format", std::string("INTERSTITIAL")},
                                             {"currency", std::string("USD")},
                                             {"revenue", 0.0125}}));
  EXPECT_EQ(events[1].name, "ad_finished_10");
  EXPECT_TRUE(events[1].parameters.empty());
  EXPECT_EQ(events[2].name, "ad_impression");
  EXPECT_EQ(events[2].parameters,
            (kiln::MobileAnalyticsParameters{{"ad_platform", std::string("mediation")},
                                             {"ad_source", std::string("network a")},
                                             {"ad_unit_name", std::string("between")},
                                             {"ad_format", std::string("INTERSTITIAL")},
                                             {"currency", std::string("EUR")},
                                             {"value", 0.0125}}));
}

TEST_F(AnalyticsHelperTest, MilestonesOnlyAtTheirCounts) {
  StartMobileAnalytics(true);
  // On the day of installation the 15th show would also send "ad_finished_24h_15", which the
  // prefix search below would pick up. An unknown first launch keeps it out.
  SavedData::first_launch_timestamp = 0;
  Show(30);
  std::vector<std::string> milestones;
  // The prefix ends in an underscore, so the plain "ad_finished" of an ordinary show is not
  // collected.
  for (const std::string& name : SentNames())
    if (name.rfind("ad_finished_", 0) == 0) milestones.push_back(name);
  EXPECT_EQ(milestones, (std::vector<std::string>{"ad_finished_10", "ad_finished_20", "ad_finished_30"}));
  int attribution_finished = 0;
  // The space after the name shuts out "event ad_finished_10" and its like; a match adds 1, so 30
  // shows must give 30.
  for (const std::string& e : attribution->events()) attribution_finished += e.rfind("event ad_finished ", 0) == 0;
  EXPECT_EQ(attribution_finished, 30);
}

TEST_F(AnalyticsHelperTest, DayOfInstallationAndLaterDays) {
  StartMobileAnalytics(true);
  // A first launch 3600 s ago falls in day 0. One 2.5 * 86400 = 216000 s ago gives day 2, and the
  // half day of margin keeps the time the test takes from changing the result.
  struct Case {
    const char* name;
    double first_launch;  // 0: unknown
    bool day_event;
    std::string day;
    bool first_day_milestone;
  } cases[] = {
      {"day of installation", NowSeconds() - 3600, true, "0", true},
      {"two days later", NowSeconds() - 2.5 * 86400, true, "2", false},
      {"unknown first launch", 0, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorders keep collecting over the whole test, so events of the case before would
    // otherwise be found again.
    analytics->Clear();
    attribution->Clear();
    // The show makes this 15, the count of the first-day milestone. Two days after the launch the
    // same count must not send it.
    SavedData::SetInt("total_ads_finished", 14);
    SavedData::first_launch_timestamp = c.first_launch;
    Show(1);
    auto events = analytics->events();
    bool day_event = false, milestone = false;
    for (const auto& e : events) {
      if (e.name == "ad_impression_day") {
        day_event = true;
        // The day is sent as text, not as a number.
        EXPECT_EQ(e.parameters, (kiln::MobileAnalyticsParameters{{"day", c.day}}));
      }
      milestone |= e.name == "ad_finished_24h_15";
    }
    EXPECT_EQ(day_event, c.day_event);
    EXPECT_EQ(milestone, c.first_day_milestone);
    bool attribution_milestone = false;
    // The milestone goes to both services, so it must appear in or be missing from both together.
    for (const std::string& e : attribution->events()) attribution_milestone |= e == "event ad_finished_24h_15";
    EXPECT_EQ(attribution_milestone, c.first_day_milestone);
  }
}

// A show is reported whatever its location says; none is used.
TEST_F(AnalyticsHelperTest, ShowWithoutLocationIsReported) {
  StartMobileAnalytics(true);
  AnalyticsHelper::TrackAdImpressions("Mediation", "show", nullptr, "video", nullptr);
  EXPECT_EQ(SavedData::GetInt("total_ads_finished"), 1);
  ASSERT_FALSE(SentNames().empty());
  // Just the first event is checked: the first launch is not set here, so a day event may follow
  // it.
  EXPECT_EQ(SentNames().front(), "ad_finished");
}

// Before start-up "ad_impression" waits with the wrapper's other events, and obeys the
// collection switch afterwards.
TEST_F(AnalyticsHelperTest, AdImpressionWaitsForStartUpAndTheSwitch) {
  ImpressionData impression = Impression();
  // With no day event and a count of 1, which is no milestone, the show leaves exactly two events
  // waiting: "ad_finished" and "ad_impression".
  SavedData::first_launch_timestamp = 0;
  Show(1, &impression);
  EXPECT_TRUE(analytics->events().empty()) << "nothing reaches the SDK before start-up";
  EXPECT_EQ(Quorvik::MobileAnalyticsWrapper::held_events(), 2u);
  // Start-up finishes with collection switched off, so the two waiting events are thrown away
  // instead of sent.
  StartMobileAnalytics(false);
  EXPECT_TRUE(analytics->events().empty()) << "collection is off: everything is dropped";
  EXPECT_EQ(analytics->switches(), std::vector<bool>{false});
}

TEST_F(AnalyticsHelperTest, AdSourceIsAppendedToTrackingAddresses) {
  ImpressionData impression = Impression();
  // An empty source is still reported, as "unknown"; a missing record, by contrast, leaves the
  // address as it is.
  ImpressionData no_source = Impression();
  no_source.ad_source = "";
  // The separator depends on the address: "?" when it has no query, nothing when it already ends
  // in "?", and "&" after an existing parameter. The space in "network a" becomes %20, and an
  // empty address stays empty.
  struct Case {
    std::string url;
    const ImpressionData* record;
    std::string expected;
  } cases[] = {
      {"https://t.example/track", &impression, "https://t.example/track?ad_source=network%20a"},
      {"https://t.example/track?", &impression, "https://t.example/track?ad_source=network%20a"},
      {"https://t.example/track?a=1", &impression, "https://t.example/track?a=1&ad_source=network%20a"},
      {"https://t.example/track?a=1", &no_source, "https://t.example/track?a=1&ad_source=unknown"},
      {"https://t.example/track", nullptr, "https://t.example/track"},
      {"", &impression, ""},
      {"/relative?x=1", &impression, "/relative?x=1&ad_source=network%20a"},
  };
  for (const Case& c : cases) {
    // The helper changes the string in place, so it gets a copy and the case keeps its input for
    // the failure message.
    std::string url = c.url;
    AnalyticsHelper::AppendAdSourceParameterToURL(url, c.record);
    EXPECT_EQ(url, c.expected) << c.url;
  }
}

}  // namespace
}  // namespace QuorvikTest
