// The kit root: start order, per-frame order, one root per process, overlay, pause and quit.
#include <gtest/gtest.h>

#include "ads/ad_services.h"
#include "ads/ads_per_minute_tracker.h"
#include "core/app_config.h"
#include "core/kit_scene_components.h"
#include "core/quorvik_root.h"
#include "core/saved_data.h"
#include "core/web_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "tests/core/kit/kit_world_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::QuorvikRoot;

// SampleService is the test module's (service_module/), linked into this program.
const std::vector<std::string> kInitOrder = {
    "SavedData.Init",         "GameSnapshotController.Init", "AppConfig.Init", "ABTesting.Init",
    "AdServices.Init",        "WebAnalytics.Init",     "AdsPerMinuteTracker.Init",
    "SampleService.Init",     "FPSTracker.Init",        "WebAnalytics.TrackPageview", "SDKDebug.InitDebugService"};
// SetOverlay comes after the service updates, so the overlay shows the state they reached in the
// same frame.
const std::vector<std::string> kFrameOrder = {"SavedData.Update",     "AppConfig.Update",
                                              "AdServices.Update",    "WebAnalytics.Update",
                                              "AdsPerMinuteTracker.Update", "SampleService.Update", "FPSTracker.Update",
                                              "SetOverlay"};

using RootTest = KitWorldTest;

TEST_F(RootTest, StartsTheServicesInOrderAndUpdatesThemEveryFrame) {
  LoadScene("Loading", true);
  ASSERT_NE(QuorvikRoot::instance(), nullptr);
  // No frame has run yet: the services start while the scene loads, not on the first update.
  EXPECT_EQ(Take(), kInitOrder);
  EXPECT_EQ(kiln::Application::targetFrameRate(), 60);
  EXPECT_EQ(log.Count("Bundle ID: com.quorvik.app.test, platform: Desktop, package version: 2021-02-25"), 1);
  // The start alone does not settle the configuration, so the ad hub is still waiting for it here.
  EXPECT_EQ(Quorvik::AdServices::state, Quorvik::AdServices::STATE_LOADING_CONFIG);

  // "Loader" is the first hit of the run, queued while the web analytics initialise.
  ASSERT_TRUE(Quorvik::WebAnalytics::url_stack.has_value());
  // front() is the oldest hit in the queue. The "&" on both sides of "cd=Loader" makes the match
  // cover the whole value, so a longer screen name would not pass.
  EXPECT_NE(Quorvik::WebAnalytics::url_stack->front().url.find("t=screenview&"), std::string::npos);
  EXPECT_NE(Quorvik::WebAnalytics::url_stack->front().url.find("&cd=Loader&"), std::string::npos);
  EXPECT_EQ(Quorvik::SDKDebugStore::Services(), std::vector<Quorvik::ServiceName>{Quorvik::ServiceName::StatsTracker});

  kiln::PlayerLoop::Frame();
  EXPECT_EQ(Take(), kFrameOrder);
  // A second frame shows that no start step comes back and that the order holds.
  kiln::PlayerLoop::Frame();
  EXPECT_EQ(Take(), kFrameOrder);
}

TEST_F(RootTest, ASecondRootInALaterSceneIsGoneBeforeItsFirstUpdate) {
  LoadScene("Loading", false);
  QuorvikRoot* first = QuorvikRoot::instance();
  kiln::PlayerLoop::Frame();
  // Drops the steps of the start and the first frame, so the checks below hear only what the
  // second scene causes.
  Take();

  // This scene brings a root object of its own, also named "Quorvik".
  kiln::Scene* map = LoadScene("Map", false);
  EXPECT_EQ(QuorvikRoot::instance(), first);  // kept across the scene change
  EXPECT_EQ(kiln::GameObject::Find("Quorvik"), first->gameObject());
  // Find() above returns one object and would not reveal a leftover twin, so the new scene's top
  // objects are counted as well. The first root is not among them either, because it is kept
  // outside the scene that was loaded.
  int roots = 0;
  for (kiln::GameObject* go : map->GetRootGameObjects()) roots += go->name == "Quorvik";
  EXPECT_EQ(roots, 0);
  EXPECT_TRUE(Take().empty());  // nothing started twice

  kiln::PlayerLoop::Frame();
  // A second live root would make these steps appear twice in one frame.
  EXPECT_EQ(Take(), kFrameOrder);  // updated once per frame
}

TEST_F(RootTest, OverlayFollowsTheAdHubState) {
  LoadScene("Loading", true);
  // The root finds its overlay by name among its children, and adOverlay() must give that same
  // transform.
  kiln::Transform* overlay_transform = Quorvik::QuorvikRoot::instance()->transform()->Find("AdOverlay");
  ASSERT_NE(overlay_transform, nullptr);
  ASSERT_EQ(Quorvik::QuorvikRoot::adOverlay(), overlay_transform);
  kiln::GameObject* overlay = overlay_transform->gameObject();
  EXPECT_FALSE(overlay->activeSelf());
  // The hub stays disabled without a configuration; the test plays its state directly.
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_SHOWING_AD;
  // Both states have to say that an ad is showing. With only the hub's state set, its update would
  // have no active service to look at during the frame.
  Quorvik::AdServices::active_service = std::make_shared<Quorvik::AdService>(99);
  Quorvik::AdServices::active_service->state = Quorvik::AdService::STATE_SHOWING_AD;
  kiln::PlayerLoop::Frame();
  EXPECT_TRUE(overlay->activeSelf());
  // Only the service's state is changed. AdServices.Update then takes the hub back to enabled, and
  // SetOverlay, which runs later in that frame, hides the overlay; no second frame is needed.
  Quorvik::AdServices::active_service->state = Quorvik::AdService::STATE_ENABLED;
  kiln::PlayerLoop::Frame();  // the hub ends the show in this frame; the overlay follows
  EXPECT_EQ(Quorvik::AdServices::state, Quorvik::AdServices::STATE_ENABLED);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(RootTest, PauseAndResumeSaveTheTrackerAndQuitWritesTheStore) {
  LoadScene("Loading", false);  // works without an overlay child
  kiln::PlayerLoop::Frame();
  Take();
  // Pause and resume give the same four steps. Take() inside the loop empties the list, so each
  // round is checked by itself.
  for (bool paused : {true, false}) {
    kiln::World::BroadcastApplicationPause(paused);  // what the engine does on Application pause
    EXPECT_EQ(Take(), (std::vector<std::string>{"SampleService.Pause", "AdsPerMinuteTracker.Pause", "AdServices.Pause", "SavedData.Pause"}));
  }
  // The test never writes this key itself; the value comes from the kit's own steps.
  EXPECT_EQ(Quorvik::SavedData::GetJSON("AdsPerMinute"), "1|0|0|0|0");

  // Set after the last pause and with no frame before the quit, so the quit is the last chance for
  // the value to reach the file. The check below looks in the file, not in the store in memory.
  Quorvik::SavedData::SetString("last words", "kept");
  kiln::PlayerLoop::Quit();
  EXPECT_EQ(Take(), (std::vector<std::string>{"SampleService.Quit", "AdsPerMinuteTracker.Quit", "SavedData.Quit"}));
  EXPECT_EQ(ValueIn(Quorvik::SavedData::SAVED_DATA_FILE, "last words"), "kept");
}

}  // namespace
}  // namespace QuorvikTest

namespace QuorvikTest {
namespace {

// Scene files name components by type. "safeAreaRect" refers to another object by its "id"
// ("safe"), not by its name ("Safe Area"), and ends up pointing at that object's RectTransform.
// RootTest is still known here because the unnamed namespace is the same one throughout this file.
TEST_F(RootTest, KitComponentsAreNamedInSceneFiles) {
  kiln::Json scene = {{"objects", kiln::Json::array({
      {{"id", "safe"}, {"name", "Safe Area"}, {"components", kiln::Json::array({{{"type", "RectTransform"}}})}},
      {{"name", "Intro"}, {"components", kiln::Json::array({{{"type", "IntroSceneController"}},
          {{"type", "CanvasHelper"}, {"safeAreaRect", "safe"}, {"orientation", 1}}})}}})}};
  kiln::SceneManager::LoadSceneFromJson(scene, "Intro");
  kiln::GameObject* intro = kiln::GameObject::Find("Intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_NE(intro->GetComponent<Quorvik::IntroSceneController>(), nullptr);
  auto* helper = intro->GetComponent<Quorvik::CanvasHelper>();
  ASSERT_NE(helper, nullptr);
  // The scene file gives the enum as a number: 1 is PortraitUpsideDown.
  EXPECT_EQ(helper->orientation, kiln::Screen::ScreenOrientation::PortraitUpsideDown);
  // Checked with ASSERT because the next line follows the reference, which would be empty if the
  // id had not been resolved.
  ASSERT_TRUE(helper->safeAreaRect);
  EXPECT_EQ(helper->safeAreaRect->gameObject()->name, "Safe Area");
}

}  // namespace
}  // namespace QuorvikTest
