// The scene pieces around the hub: the test ads with their placeholder screen and its two
// buttons, the panel controller, the no-fill lines and the objects that go when ads are off.
#include <gtest/gtest.h>

#include "ads/no_fill_wrapper.h"
#include "ads/panel_ad_controller.h"
#include "ads/rewarded_ad_button.h"
#include "ads/test_ads_controller.h"
#include "ads/test_ads_wrapper.h"
#include "engine/core/world.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/button.h"
#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::TestAdsController;
using Quorvik::TestAdsWrapper;

// Runs the hub together with real scene components and follows a show from the hub through a
// service to the screen and back to the finish callback. Step plays an engine frame before the hub
// update, so components have acted when the hub looks. LoadTestAds needs a controller in the scene
// beforehand, or the test service stays disabled. The hub, the controller instance and the
// settings are global, so tests that start over within one body reset the kit and build the scene
// again.
class SceneAdsTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Points at the assets in the source tree, so the tests load the real placeholder prefab.
    kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
    kiln::World::CreateScene("ads");
  }
  void TearDown() override {
    // Loaded prefabs are cached outside the fixture, so they are dropped before the base tears
    // down the rest.
    kiln::Prefabs::Clear();
    HubTest::TearDown();
  }
  // One engine frame (components) and one hub frame.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      kiln::PlayerLoop::Frame();
      AdServices::Update();
    }
  }
  TestAdsController* AddController(const std::string& prefab = "resources/prefabs/test_ad.json") {
    auto* c = kiln::GameObject::Create("Quorvik")->AddComponent<TestAdsController>();
    c->test_ad_prefab = prefab;
    return c;
  }
  // use_test_ads is set before the load, because that is when the hub makes its services. The
  // places still name networks 17 and 7, but the test service takes over their ads. The final step
  // lets the hub settle.
  void LoadTestAds() {
    AdServices::use_test_ads = true;
    Load(Config("", Place("double_coins", Ad(17, "video")) + "," + Place("between_scenes", Ad(7, "interstitial")) +
                        "," + Place("start_panel", Ad(7, "panel", 0, 0, "p"))));
    Step();
  }
  // Finds a button by the name of its object. A name that matches nothing presses nothing, and the
  // test then fails because no finish callback arrives.
  static void Press(kiln::GameObject* screen, const char* name) {
    for (auto* b : screen->GetComponentsInChildren<kiln::Button>())
      if (b->gameObject()->name == name) b->onClick.Invoke();
  }
};

TEST_F(SceneAdsTest, TestAdsShowTheScreenAndItsButtonsEndTheShow) {
  auto* controller = AddController();
  LoadTestAds();
  ASSERT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  ASSERT_EQ(AdServices::ad_services.front()->service_id, AdService::SERVICE_TEST_ADS);
  EXPECT_TRUE(services.empty());  // the configured networks are not made
  AdServices::forced_ads_timeout = -1;
  ASSERT_TRUE(AdServices::CanShowAd(coins, true));
  ASSERT_TRUE(AdServices::CanShowAd(between, true));

  struct Case {
    const AdLocationKeyword* where;
    const char* type;
    const char* button;
    bool expected;
  };
  // Each row gives a place, its ad type, the button to press and the value the callback should
  // get. Only the completed button gives true; the other gives false for a video and an
  // interstitial alike.
  for (Case c : std::vector<Case>{{&coins, "video", "btn_close_completed", true},
                                  {&coins, "video", "btn_close_not_completed", false},
                                  {&between, "interstitial", "btn_close_not_completed", false}}) {
    SCOPED_TRACE(std::string(c.type) + " " + c.button);
    // Set again for each case, so that none of them depends on a wait left over from the show
    // before.
    AdServices::forced_ads_timeout = -1;
    std::vector<bool> finished;
    ASSERT_TRUE(AdServices::ShowAd(*c.where, [&](bool done) { finished.push_back(done); }));
    Step();
    kiln::GameObject* screen = controller->screen();
    ASSERT_NE(screen, nullptr);
    auto* refs = controller->testAdsReferences.get();
    EXPECT_EQ(refs->textAdTypeName->text, c.type);
    EXPECT_EQ(refs->textAdLocationName->text, c.where->keyword());
    Step(30);
    EXPECT_TRUE(finished.empty());  // no fail-safe: the screen waits for a button
    Press(screen, c.button);
    // The press only ends the placeholder; the following steps carry the result to the hub's
    // callback and remove the screen.
    Step(2);
    EXPECT_EQ(finished, std::vector<bool>{c.expected});
    EXPECT_EQ(controller->screen(), nullptr);
  }
  // Shows are counted, not completions: the video closed early counts as well, which gives 2
  // rewarded videos and 1 interstitial.
  EXPECT_EQ(AdServices::rewarded_videos_shown, 2);
  EXPECT_EQ(AdServices::interstitials_shown, 1);

  // The panel placeholder is asked for and hidden; nothing draws it.
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr) ||
              !AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL, true));
}

TEST_F(SceneAdsTest, WithoutAControllerTheTestAdsStayOffOrEndUnwatched) {
  LoadTestAds();
  ASSERT_FALSE(AdServices::ad_services.empty());
  EXPECT_EQ(AdServices::ad_services.front()->state, AdService::STATE_DISABLED);  // Init failed
  EXPECT_FALSE(AdServices::CanShowAd(coins, true));
  // A refused show must not call back either, so the callback itself fails the test.
  EXPECT_FALSE(AdServices::ShowAd(coins, [](bool) { FAIL(); }));  // only the no-fill is left
  EXPECT_EQ(log.Count("TestAdsWrapper.Init: no TestAdsController in the scene; the test ads stay off"), 1);

  // A controller that goes with its scene after the start: the show ends not completed, no screen.
  ResetKit();
  // The reset also drops what the fixture prepared, so the saved data, the scene and the
  // controller are made again before the ads are loaded.
  Quorvik::SavedData::Init();
  kiln::World::CreateScene("ads");
  auto* controller = AddController();
  LoadTestAds();
  std::vector<bool> finished;
  ASSERT_TRUE(AdServices::ShowAd(coins, [&](bool done) { finished.push_back(done); }));
  // The controller goes after the show was accepted but before a frame could open the screen. The
  // caller has been told true, so it must still get its callback, here with false.
  kiln::DestroyImmediate(controller->gameObject());
  Step(3);
  EXPECT_EQ(finished, std::vector<bool>{false});

  // A controller without its screen prefab ends the show at once, not completed.
  ResetKit();
  Quorvik::SavedData::Init();
  kiln::World::CreateScene("ads");
  AddController("resources/prefabs/missing.json");
  LoadTestAds();
  // The list is reused; without this it would hold the false of the previous part as well.
  finished.clear();
  // The show is still accepted, and the missing prefab is reported through the callback, not
  // through the return value.
  ASSERT_TRUE(AdServices::ShowAd(coins, [&](bool done) { finished.push_back(done); }));
  Step(3);
  EXPECT_EQ(finished, std::vector<bool>{false});
}

// An ad without a location makes the wrapper wait for TRIES_LIMIT updates. The update after those
// opens the screen anyway, with "undefined" as its text.
TEST_F(SceneAdsTest, TheScreenWaitsForLocationThenShowsUndefined) {
  AddController();
  LoadTestAds();
  auto wrapper = std::dynamic_pointer_cast<TestAdsWrapper>(AdServices::ad_services.front());
  ASSERT_TRUE(wrapper);
  auto ad = wrapper->ads.front();
  ad->ad_location.reset();
  ASSERT_TRUE(wrapper->ShowAd(ad));
  // Calls the wrapper directly and not through Step, so that the number of tries is exact.
  for (int i = 0; i < TestAdsWrapper::TRIES_LIMIT; ++i) wrapper->Update();
  EXPECT_EQ(TestAdsController::instance->screen(), nullptr);
  wrapper->Update();
  ASSERT_NE(TestAdsController::instance->screen(), nullptr);
  EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdTypeName->text, "undefined");
  // A second controller removes itself.
  auto* second = AddController();
  // The second pointer is only compared and not followed, since that controller may already be
  // destroyed.
  EXPECT_NE(TestAdsController::instance.get(), second);
  EXPECT_EQ(TestAdsWrapper::GetAdnetworkParameters().title, "Test Ads");
}

TEST_F(SceneAdsTest, ThePanelControllerWaitsShowsAndHides) {
  struct PanelService : FakeAdService {
    using FakeAdService::FakeAdService;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override {
      // Names the base class to pass over the fake's own ShowAd, so the panel does not put the
      // service into the showing state.
      AdService::ShowAd(ad);
      ++panels;
      return true;  // a panel: no showing state
    }
    void HidePanelAd(bool animated) override { hides.push_back(animated); }
    int panels = 0;
    std::vector<bool> hides;
  };
  std::shared_ptr<PanelService> panel_service;
  // The factory stores the service it makes, so the test can inspect it. The pointer stays empty
  // until a configuration with network 17 is loaded.
  AdServices::RegisterServiceFactory(17, [&] { return panel_service = std::make_shared<PanelService>(17); });
  auto* go = kiln::GameObject::Create("map");
  auto* panel = go->AddComponent<Quorvik::PanelAdController>();
  // This value is passed on to HidePanelAd, which is why the recorded hide below is true.
  panel->animationOnClose = true;
  AdServices::Init();  // the configuration has not loaded: the controller waits
  Step(5);
  EXPECT_EQ(panel->state, Quorvik::PanelAdController::STATE_WAITING);
  Load(Config("", Place("start_panel", Ad(17, "panel"))));
  Step(2);
  EXPECT_EQ(panel->state, Quorvik::PanelAdController::STATE_SHOWING);
  EXPECT_EQ(panel_service->panels, 1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  Step(60);
  // A panel that is up is not asked for again: one show is counted after 60 more frames.
  EXPECT_EQ(panel_service->panels, 1);
  // Ads switched off: hidden within 5 s, and the controller stops.
  AppConfig::settings.rewarded_ads_enabled = false;
  // 301 frames of a sixtieth of a second are just over 5 seconds.
  Step(5 * 60 + 1);
  EXPECT_EQ(panel_service->hides, std::vector<bool>{true});
  EXPECT_FALSE(panel->enabled());
  // Destroyed with autoClose off: the panel stays.
  auto* other = kiln::GameObject::Create("map2")->AddComponent<Quorvik::PanelAdController>();
  other->autoClose = false;
  Step();
  kiln::DestroyImmediate(other->gameObject());
  kiln::DestroyImmediate(go);  // autoClose: hidden again
  // One hide came from switching the ads off and one from destroying the first controller,
  // although it was already disabled. The second controller added none.
  EXPECT_EQ(panel_service->hides.size(), 2u);
}

// The component looks once, when it is added. The early object was made before ads were known to
// be off and stays active; the late one is switched off at once, with no frame in between.
TEST_F(SceneAdsTest, ObjectsMadeWhileAdsAreOffGo) {
  AdServices::Init();
  auto* early = kiln::GameObject::Create("early");
  early->AddComponent<Quorvik::DisableOnNoAds>();
  Load(R"({"settings":{"ads_enabled":false}})");
  auto* late = kiln::GameObject::Create("late");
  late->AddComponent<Quorvik::DisableOnNoAds>();
  EXPECT_TRUE(early->activeSelf());
  EXPECT_FALSE(late->activeSelf());
}

TEST_F(SceneAdsTest, TheRewardedButtonPaysOnlyAWatchedAd) {
  auto* controller = AddController();
  LoadTestAds();
  auto* button = kiln::GameObject::Create("btn")->AddComponent<Quorvik::RewardedAdButton>();
  button->location = "double_coins";
  for (const char* choice : {"btn_close_completed", "btn_close_not_completed"}) {
    button->Press();
    button->Press();  // one ad at a time
    Step();
    ASSERT_NE(controller->screen(), nullptr);
    Press(controller->screen(), choice);
    Step(2);
  }
  // Two ads were shown and one was watched, so one reward is paid. The extra presses opened no
  // further ads.
  EXPECT_EQ(button->rewards, 1);
  EXPECT_EQ(log.Count("RewardedAdButton: reward granted"), 1);
  EXPECT_EQ(log.Count("RewardedAdButton: no reward, closed early"), 1);
}

TEST(NoFill, TenLinesAtMostTenSecondsApart) {
  kiln::Time::UseFixedStep(1.0);
  kiln::Time::Reset();
  LogCapture log;
  Quorvik::NoFillWrapper no_fill;
  EXPECT_EQ(no_fill.state, AdService::STATE_ENABLED);
  auto location = std::make_shared<AdLocation>();
  location->keyword = std::make_shared<AdLocationKeyword>("between_scenes");
  auto ad = std::make_shared<AdData>(28, "", "", "interstitial", location);
  // One frame is one second. Lines ten seconds apart would give about 20 in 200 seconds, so the
  // count of 10 comes from the limit and not from the time running out.
  for (int second = 0; second < 200; ++second) {
    kiln::Time::BeginFrame();
    // The wrapper only records the missed fill and returns false, so the caller does not wait for
    // a show to end.
    EXPECT_FALSE(no_fill.ShowAd(ad));
  }
  EXPECT_EQ(log.Count("NoFillWrapper::ShowAd Tracking event No Fill for 'between_scenes' location"), 10);
  ad->ad_location.reset();
  // The step is global, so it is set back to a sixtieth of a second for tests that count frames.
  kiln::Time::UseFixedStep(1.0 / 60.0);
}

}  // namespace
}  // namespace QuorvikTest
