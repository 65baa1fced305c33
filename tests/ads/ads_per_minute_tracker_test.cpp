// The ads-per-minute tracker: milestones, the saved totals, and players it never reports.
#include <gtest/gtest.h>

#include "ads/ad_services.h"
#include "ads/ads_per_minute_tracker.h"
#include "core/analytics_event_sink.h"
#include "core/saved_data.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AdServices;
using Quorvik::AdsPerMinuteTracker;
using Quorvik::SavedData;

class TrackerTest : public KitTest {
 protected:
  std::vector<Quorvik::AnalyticsEvent> Events() const { return sink->events(); }
  // Steps the tracker without starting an engine frame, so the tests move total_play_time by hand.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) AdsPerMinuteTracker::Update();
  }
};

TEST_F(TrackerTest, FirstRunReportsTheThirtyMinuteMark) {
  AdsPerMinuteTracker::Update();  // before the store exists: nothing
  EXPECT_FALSE(AdsPerMinuteTracker::initialized);
  SavedData::Init();
  Frames(1);
  ASSERT_TRUE(AdsPerMinuteTracker::IsEnabled());
  EXPECT_EQ(log.Count("User first run, AdsPerMinuteTracker will be enabled."), 1);
  AdServices::interstitials_shown = 2;
  AdServices::interstitial_videos_shown = 1;
  AdServices::rewarded_videos_shown = 4;
  // Play time is kept in seconds: 29 * 60 is one minute short of the first mark, so three frames
  // report nothing.
  SavedData::total_play_time = 29 * 60;
  Frames(3);
  EXPECT_TRUE(Events().empty());
  SavedData::total_play_time = 30 * 60;
  Frames(3);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "ads_in_30_mins");
  // The interstitial figure adds both kinds: 2 interstitials + 1 interstitial video = 3.
  EXPECT_EQ(Events()[0].parameters,
            (Quorvik::AnalyticsParameters{{"rewardedWatched", "4"}, {"interstitialWatched", "3"}, {"playableWatched", "0"}}));
  // The saved text holds the enabled flag, the last mark reached in minutes, then interstitial,
  // rewarded and playable totals.
  EXPECT_EQ(SavedData::GetJSON("AdsPerMinute"), "1|30|3|4|0");
}

TEST_F(TrackerTest, LaterRunGoesOnFromTheSavedTotalsOneMarkPerFrame) {
  SavedData::Init();
  SavedData::SetJSON("AdsPerMinute", "1|60|4|2|0");
  Restart();
  AdServices::rewarded_videos_shown = 3;
  // 310 minutes is past both the 120 and the 300 mark, so two reports are due at once and come out
  // on separate frames.
  SavedData::total_play_time = 310 * 60;
  Frames(1);  // Init
  Frames(1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "ads_in_120_mins");
  // 2 rewarded videos from the saved text + 3 from this run.
  EXPECT_EQ(Events()[0].parameters[0].second, "5");
  Frames(1);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1].name, "ads_in_300_mins");
  Frames(5);
  EXPECT_EQ(Events().size(), 2u);

  // Saving twice in one run does not count this run's ads twice.
  AdsPerMinuteTracker::OnApplicationQuit();
  AdsPerMinuteTracker::OnApplicationQuit();
  // Rewarded stays 2 + 3 = 5; adding the run again on the second save would give 8.
  EXPECT_EQ(SavedData::GetJSON("AdsPerMinute"), "1|300|4|5|0");
}

TEST_F(TrackerTest, PlayersItDoesNotReport) {
  // In turn: the flag is 0, no text, a field that is no number, one field too few, one too many,
  // and an empty last field.
  for (const char* saved : {"0|0|0|0|0", "", "1|30|x|0|0", "1|30|0|0", "1|30|0|0|0|0", "1|30|0|0|"}) {
    SCOPED_TRACE(saved);
    ResetKit();
    SavedData::ResetForTests();
    SavedData::Init();
    SavedData::SetJSON("AdsPerMinute", saved);
    Restart();
    // Past the 300-minute mark, so an enabled tracker would have something to report.
    SavedData::total_play_time = 400 * 60;
    Frames(5);
    EXPECT_FALSE(AdsPerMinuteTracker::IsEnabled());
    EXPECT_TRUE(Events().empty());
  }
}

}  // namespace
}  // namespace QuorvikTest
