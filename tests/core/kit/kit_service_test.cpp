// The table of kit services: a service added by one file of a module (service_module/) is
// started, driven, paused and stopped by the root in its place, and reset with the others.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/kit_service.h"
#include "engine/platform/application.h"
#include "engine/scene/player_loop.h"
#include "tests/core/kit/kit_world_fixture.h"

namespace QuorvikTest {

// Declared outside the unnamed namespace on purpose: inside it the name would be local to this
// file and would not link to the definition in the module.
std::vector<std::string>& SampleServiceSteps();  // in service_module/sample_service.cpp

namespace {

using Quorvik::KitService;
using Quorvik::KitServices;

// Keeps the steps that end in `suffix`, in their order. For "SavedData.Init" (14 characters) the
// comparison starts at 14 - 5 = 9. The size check comes first because the subtraction would wrap
// around for a shorter step. "SDKDebug.InitDebugService" is not taken for an ".Init" step, as it
// does not end there.
std::vector<std::string> Only(const std::vector<std::string>& steps, const std::string& suffix) {
  std::vector<std::string> out;
  for (const std::string& s : steps)
    if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
  return out;
}

TEST(KitServiceTable, IsInOrderAndRefusesASecondServiceOfOneName) {
  std::vector<KitService> all = KitServices::All();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const KitService& a, const KitService& b) { return a.order < b.order; }));
  // The name is taken, so the call returns false and the first entry keeps its order of 100; the 1
  // given here changes nothing.
  EXPECT_FALSE(KitServices::Register({.name = "SavedData", .order = 1}));
  EXPECT_EQ(KitServices::Find("SavedData")->order, 100);
  EXPECT_FALSE(KitServices::Find("NoSuchService").has_value());
}

using KitServiceTest = KitWorldTest;

TEST_F(KitServiceTest, AServiceOfATestModuleRunsInItsPlace) {
  LoadScene("Loading");
  kiln::PlayerLoop::Frame();
  // Needs the frame above: the loop connects the application's pause and quit events to the world
  // on its first frame.
  kiln::Application::RaisePause(true);
  kiln::Application::RaisePause(false);
  kiln::PlayerLoop::Quit();
  std::vector<std::string> steps = Take();
  EXPECT_EQ(Only(steps, ".Init"), (std::vector<std::string>{"SavedData.Init", "GameSnapshotController.Init",
                                                            "AppConfig.Init", "ABTesting.Init",
                                                            "AdServices.Init", "WebAnalytics.Init",
                                                            "AdsPerMinuteTracker.Init", "SampleService.Init",
                                                            "FPSTracker.Init"}));
  // Shorter than the start list: GameSnapshotController and ABTesting have no update step. One
  // frame ran, so each name comes once.
  EXPECT_EQ(Only(steps, ".Update"), (std::vector<std::string>{"SavedData.Update", "AppConfig.Update", "AdServices.Update",
                                                              "WebAnalytics.Update", "AdsPerMinuteTracker.Update",
                                                              "SampleService.Update", "FPSTracker.Update"}));
  // The reverse of the start order: SavedData starts first and is paused last, after the services
  // that started later.
  const std::vector<std::string> pause = {"SampleService.Pause", "AdsPerMinuteTracker.Pause", "AdServices.Pause",
                                          "SavedData.Pause"};
  // The root reports a resume as a ".Pause" step too, so one pause and one resume give the list
  // twice.
  std::vector<std::string> twice = pause;
  twice.insert(twice.end(), pause.begin(), pause.end());
  EXPECT_EQ(Only(steps, ".Pause"), twice);
  EXPECT_EQ(Only(steps, ".Quit"), (std::vector<std::string>{"SampleService.Quit", "AdsPerMinuteTracker.Quit", "SavedData.Quit"}));
  // The service itself does tell the two apart: it hears "pause" and then "resume".
  EXPECT_EQ(SampleServiceSteps(), (std::vector<std::string>{"init", "update", "pause", "resume", "quit"}));

  KitServices::ResetAllForTests();  // what every fixture calls
  EXPECT_TRUE(SampleServiceSteps().empty());
}

}  // namespace
}  // namespace QuorvikTest
