// Frame-rate tracking of the run and of one scene.
#include <gtest/gtest.h>

#include "core/app_config.h"
#include "core/fps_tracker.h"
#include "core/saved_data.h"
#include "core/scene_fps_tracker.h"
#include "core/web_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/player_loop.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::WebAnalytics;

// The web analytics queue serves as the output to check: the trackers report by sending hits, and
// the tests read their URLs from the queue.
class FPSTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
    WebAnalytics::Init();  // hits stay queued: the configuration never loads here
  }
  // Copies the URLs and leaves the queue as it is, so later calls see earlier hits too. Without a
  // queue the list is empty.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    if (WebAnalytics::url_stack)
      for (const auto& item : *WebAnalytics::url_stack) out.push_back(item.url);
    return out;
  }
  static bool Has(const std::vector<std::string>& hits, const std::string& part) {
    for (const auto& h : hits)
      if (h.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FPSTest, SteadyThirtyFramesReportAfterOneAndFiveMinutes) {
  kiln::Time::UseFixedStep(1.0 / 30.0);
  Quorvik::FPSTracker fps;
  fps.Init();
  // A minute is 60 * 30 = 1800 frames at this step; two more carry the summed frame times past the
  // boundary despite rounding. The time since the last hit is overwritten after each update: 0
  // acts as if a hit had just gone out, 301 lies just above five minutes (300 s).
  auto run_minutes = [&](int minutes, bool quiet) {
    for (int i = 0; i < minutes * 60 * 30 + 2; ++i) {
      kiln::Time::BeginFrame();
      fps.Update();
      WebAnalytics::time_from_last_call = quiet ? 301 : 0;
    }
  };
  run_minutes(1, false);
  auto hits = Queued();
  ASSERT_EQ(hits.size(), 1u);
  // The "&" after the number closes the value, so "ev=30&" cannot match a value such as 300.
  EXPECT_TRUE(Has(hits, "ec=FPS&ea=After%201%20min&ev=30&"));
  run_minutes(1, false);  // minute 2: another hit went out lately
  EXPECT_EQ(Queued().size(), 1u);
  run_minutes(3, false);  // minutes 3 to 5
  EXPECT_TRUE(Has(Queued(), "ea=After%205%20min&ev=30&"));
  EXPECT_EQ(Queued().size(), 2u);
  run_minutes(1, true);  // minute 6 after five quiet minutes
  EXPECT_TRUE(Has(Queued(), "ea=Minute%206&ev=30&"));
}

// A half goes to the even neighbour: 61 / 2 = 30.5 gives 30, and 63 / 2 = 31.5 gives 32. Rounding
// halves up would give 31 for the first. A zero or negative time gives 0.
TEST(FPSAverage, NeverDividesByZeroAndRoundsHalvesToEven) {
  EXPECT_EQ(Quorvik::FPSTracker::Average(0, 0), 0);
  EXPECT_EQ(Quorvik::FPSTracker::Average(10, 0), 0);
  EXPECT_EQ(Quorvik::FPSTracker::Average(10, -1), 0);
  EXPECT_EQ(Quorvik::FPSTracker::Average(61, 2), 30);  // 30.5
  EXPECT_EQ(Quorvik::FPSTracker::Average(63, 2), 32);  // 31.5
  EXPECT_EQ(Quorvik::FPSTracker::Average(59, 1), 59);
}

TEST_F(FPSTest, SceneIsMeasuredOncePerInstall) {
  kiln::World::CreateScene("Map");
  auto* tracker = kiln::GameObject::Create("fps")->AddComponent<Quorvik::SceneFPSTracker>();
  // The key holds the scene name and the platform, so each scene has its own mark in the saved
  // data.
  EXPECT_EQ(tracker->GetFormattedSaveKey(), "tracked FPS_Map (Android)");
  // 965 frames at 1/60 s are about 16.1 s, enough for the 15 s of waiting and measuring.
  kiln::PlayerLoop::Frames(60 * 16 + 5);  // 5 s wait, 10 s measure
  EXPECT_TRUE(Has(Queued(), "ec=FPS&ea=Map%20%28Android%29&el=60&ev=60&"));
  EXPECT_EQ(Quorvik::SavedData::GetInt("tracked FPS_Map (Android)"), 1);

  // A second measuring component in the scene removes itself.
  auto* second = kiln::GameObject::Create("fps 2")->AddComponent<Quorvik::SceneFPSTracker>();
  // The first component stays the instance; the newcomer gives way.
  EXPECT_EQ(log.Count("Found another SceneFPSTracker instance, destroying this script..."), 1);
  EXPECT_EQ(Quorvik::SceneFPSTracker::instance(), tracker);
  (void)second;

  // The next visit logs and measures nothing.
  tracker->StartMeasuring(0);
  // With a delay of 0 a few frames are enough to show that the saved mark stops the measurement.
  kiln::PlayerLoop::Frames(3);
  EXPECT_EQ(log.Count("FPS already tracked in 'Map'"), 1);
  EXPECT_FALSE(tracker->measuringInProgress);
}

TEST_F(FPSTest, OpenConsoleShowsTheResultAndSavesNothing) {
  kiln::World::CreateScene("Salon");
  Quorvik::SceneFPSTracker::console_active = [] { return true; };
  auto* tracker = kiln::GameObject::Create("fps")->AddComponent<Quorvik::SceneFPSTracker>();
  // Set before a frame has run, so the only measurement is the one the test starts itself, without
  // the wait and under its own name.
  tracker->autoStart = false;
  tracker->StartMeasuring(0, "Salon chair");
  // 605 frames are about 10.1 s, just past the measuring time of 10 s.
  kiln::PlayerLoop::Frames(60 * 10 + 5);
  EXPECT_TRUE(tracker->debugTextVisible);
  EXPECT_EQ(tracker->debugText, "'Salon chair' average FPS: 60. Measure duration: 10s.");
  ASSERT_TRUE(tracker->debugTextElement);
  EXPECT_EQ(tracker->debugTextElement->text, tracker->debugText);
  EXPECT_TRUE(tracker->debugTextElement->gameObject()->activeInHierarchy());
  EXPECT_NE(kiln::GameObject::Find("FPS measure container"), nullptr);
  EXPECT_FALSE(Quorvik::SavedData::HasKey(tracker->GetFormattedSaveKey()));
  // The text goes away by itself within another 605 frames; its object is switched off, not
  // destroyed.
  kiln::PlayerLoop::Frames(60 * 10 + 5);
  EXPECT_FALSE(tracker->debugTextVisible);
  EXPECT_FALSE(tracker->debugTextElement->gameObject()->activeSelf());
}

TEST_F(FPSTest, StoppedBeforeAnyFrameReportsZero) {
  kiln::World::CreateScene("Empty");
  Quorvik::SceneFPSTracker::console_active = [] { return true; };
  auto* tracker = kiln::GameObject::Create("fps")->AddComponent<Quorvik::SceneFPSTracker>();
  tracker->BeginMeasuring();
  // The text still says 10s although no time has passed: it shows the set duration, not the time
  // measured.
  tracker->StopMeasuring(true);  // no frame measured: no division by zero
  EXPECT_EQ(tracker->debugText, "'Empty' average FPS: 0. Measure duration: 10s.");
}

}  // namespace
}  // namespace QuorvikTest
