// The demo's progression scenes played through their blocks of the bundled autoplay script:
// title, story, daily bonus, map, the level-up reward scene, the reward video and the earnings;
// each block plays its scene to its end, and the test checks where the scene led and what it
// paid and saved. The second script (assets/autoplay/daily_bonus.json) plays two days.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "ads/ad_services.h"
#include "core/saved_data.h"
#include "core/app_config.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/render/text_mesh.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/utc_date.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "progression/coin_system.h"
#include "progression/level_up_system.h"
#include "progression/popup_buy.h"
#include "progression/template25.h"
#include "progression/template32.h"
#include "progression/template51.h"
#include "progression/template54.h"
#include "scene/game_manager.h"
#include "scene/scene_status_list.h"
#include "tests/engine/render/golden.h"
#include "tests/progression/test_ad_service.h"
#include "tests/scene/demo_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;
using Days = std::chrono::duration<int64_t, std::ratio<86400>>;

// 2026-01-01 00:00 UTC, the fixed clock's start.
const std::chrono::system_clock::time_point kDay1 = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));

class DemoRoadTest : public VellumTest::DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    kiln::Time::SetWallClockStart(kDay1);
    Quorvik::AdServices::ResetForTests();
    // The ad hub's step, as the kit root runs it in the game.
    adHook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.ads", [] { Quorvik::AdServices::Update(); }, -50);
  }
  void TearDown() override {
    kiln::PlayerLoop::RemoveHook(adHook);
    Quorvik::AdServices::ResetForTests();
    Quorvik::AdServices::ad_services.clear();
    Quorvik::AdServices::ad_locations.clear();
    Quorvik::AdServices::unique_ads.clear();
    Quorvik::CoinSystem::totalEarnedCoinsInBranch = 0;
    DemoFixture::TearDown();
  }

  // Plays the script's block of `scene` (opened now unless it is already the active one) until
  // the scene has been left and the next one is in; the next scene's name, or "" when the scene
  // never left.
  std::string PlayBlock(const std::string& scene, const std::string& file = "/assets/autoplay.json", int max = 2400) {
    kiln::ScriptedInput script;
    EXPECT_TRUE(script.LoadFile(std::string(KILN_SOURCE_DIR) + file));
    EXPECT_TRUE(script.SkipToScene(scene)) << scene;
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    if (ActiveName() != scene) Open(scene);
    std::string next;
    for (int i = 0; i < max; ++i) {
      Frame();
      onFrame();
      if (ActiveName() != scene && !Vellum::GameManager::s_isLoadingScene && !kiln::SceneManager::loading()) {
        next = ActiveName();
        break;
      }
    }
    kiln::PlayerLoop::RemoveHook(hook);
    return next;
  }
  static int Coins() { return SavedData::GetInt("coins", 0); }
  static int Today() { return static_cast<int>(kiln::UtcDate::DayNumber(kiln::Time::Now())); }

  std::function<void()> onFrame = [] {};
  int adHook = 0;
};

TEST_F(DemoRoadTest, TheTitleLeadsToTheStoryAndTheStoryToTheDailyBonus) {
  EXPECT_EQ(PlayBlock("title"), "story");
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("title", SceneStatusList::COMPLETED));
  EXPECT_EQ(PlayBlock("story"), "daily_bonus");
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("story", SceneStatusList::COMPLETED));
}

TEST_F(DemoRoadTest, TheDailyBonusPaysDayOneAndLeadsToTheMap) {
  EXPECT_EQ(PlayBlock("daily_bonus"), "map");
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("daily_bonus", SceneStatusList::COMPLETED));
  EXPECT_EQ(Coins(), 10) << "the card of day 1";
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 1);
  EXPECT_EQ(SavedData::GetInt("NextDay"), Today() + 1);
}

// The second script: the road into the map on two days of one saved game; on the same day the
// bonus skips itself.
TEST_F(DemoRoadTest, TheDailyScriptPlaysTwoDays) {
  const std::string file = "/assets/autoplay/daily_bonus.json";
  EXPECT_EQ(PlayBlock("daily_bonus", file), "map");
  EXPECT_EQ(Coins(), 10);
  int day1 = Today();
  // The next day (an injected clock): the streak goes on to day 2.
  kiln::Time::SetWallClockStart(kDay1 + Days(1));
  EXPECT_EQ(PlayBlock("daily_bonus", file), "map");
  EXPECT_EQ(Coins(), 10 + 20);
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 2);
  EXPECT_EQ(SavedData::GetInt("NextDay"), day1 + 2);
  // Later the same day the scene skips itself: nothing more is paid.
  Vellum::GameManager::LoadScene("daily_bonus");
  ASSERT_GE(FramesUntil([] { return ActiveName() == "daily_bonus"; }), 0);
  auto* t = Vellum::Template::activeInstance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->className(), std::string("Template32"));
  ASSERT_GE(FramesUntil([] { return ActiveName() == "map"; }), 0);
  EXPECT_EQ(Coins(), 30);
}

TEST_F(DemoRoadTest, TheMapFlingsGlidesShowsItsLockAndLeadsIntoTheGarden) {
  float most = -100;
  onFrame = [&] {
    if (Quorvik::Template25* map = Quorvik::Template25::Current()) most = std::max(most, map->cameraX());
  };
  Open("map");
  auto* map = Quorvik::Template25::Current();
  ASSERT_NE(map, nullptr);
  EXPECT_NEAR(map->clamp, 40.96f / 2 - 5.12f, 0.01f) << "half the background less half the view";
  kiln::GameObject* lock = kiln::GameObject::Find("entry_cinema/level_lock");
  ASSERT_NE(lock, nullptr) << "level 0: the cinema is locked";
  EXPECT_EQ(PlayBlock("map"), "garden");
  EXPECT_GT(most, 7.0f) << "the fling carried the map past the cinema";
  EXPECT_LE(most, 15.36f + 0.001f);
}

TEST_F(DemoRoadTest, ALevelUpLeadsToTheRewardSceneWhichRevealsTheLevelsRewardsOnce) {
  Open("map");
  ASSERT_GE(SettleIn("map"), 0);
  auto* level = Quorvik::LevelUpSystem::instance();
  ASSERT_NE(level, nullptr);
  level->AddExp(30, kiln::Vector3::zero());
  ASSERT_TRUE(level->IsLevelIncreased());
  // A scene that ends without a next scene hands a level-up over to the reward scene.
  Quorvik::Template25::Current()->PlayEndAnimationsAndSounds();
  ASSERT_GE(FramesUntil([] { return ActiveName() == "Reward"; }), 0);
  int revealed = 0;
  onFrame = [&] {
    if (auto* cam = kiln::Camera::main())
      if (auto* r = cam->GetComponent<Quorvik::Template51>()) revealed = r->revealed();
  };
  EXPECT_EQ(PlayBlock("Reward"), "map") << "opened by a scene change: it leads back to the map";
  EXPECT_EQ(SavedData::GetInt("level"), 1);
  EXPECT_EQ(SavedData::GetInt("experience"), 0);
  EXPECT_EQ(revealed, 2) << "the two rewards of level 1, once (no coin reward without ads)";
}

// With ads on but none to show, the road taps the reward scene's coin reward: the warning
// slides in, the road's next tap sends it away, and the scene still leads back to the map.
TEST_F(DemoRoadTest, TheCoinRewardWithNoAdToShowOpensTheWarningWhichATapCloses) {
  struct ConfigBack {
    ~ConfigBack() {
      Quorvik::AppConfig::has_data = false;
      Quorvik::AppConfig::settings.rewarded_ads_enabled = false;
    }
  } back;
  Quorvik::AppConfig::has_data = true;
  Quorvik::AppConfig::settings.rewarded_ads_enabled = true;
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_ENABLED;  // no network: nothing to show
  Open("map");
  ASSERT_GE(SettleIn("map"), 0);
  ASSERT_NE(Quorvik::LevelUpSystem::instance(), nullptr);
  Quorvik::LevelUpSystem::instance()->AddExp(30, kiln::Vector3::zero());
  Quorvik::Template25::Current()->PlayEndAnimationsAndSounds();
  ASSERT_GE(FramesUntil([] { return ActiveName() == "Reward"; }), 0);
  int coins = Coins();
  int revealed = 0;
  std::vector<std::string> states;
  onFrame = [&] {
    if (auto* cam = kiln::Camera::main())
      if (auto* r = cam->GetComponent<Quorvik::Template51>()) revealed = r->revealed();
    if (auto* w = kiln::FindObjectOfType<Quorvik::WarningPopup>())
      if (auto* a = w->GetComponent<kiln::Animator>())
        if (states.empty() || states.back() != a->currentStateName()) states.push_back(a->currentStateName());
  };
  EXPECT_EQ(PlayBlock("Reward"), "map");
  EXPECT_EQ(revealed, 3) << "the two rewards of level 1 and the coin reward";
  EXPECT_EQ(states, (std::vector<std::string>{"no_videos_available_hidden", "no_videos_available_warning",
                                              "no_videos_available_close"}));
  EXPECT_EQ(Coins(), coins) << "no ad, no coins";
}

TEST_F(DemoRoadTest, TheRewardVideoPaysAfterACompletedAd) {
  SavedData::SetInt("coins", 5);
  auto ads = Quorvik::TestAdService::Install(0.5f);
  ads->completeAds = true;
  EXPECT_EQ(PlayBlock("cinema"), "map");
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(Coins(), 205);
}

TEST_F(DemoRoadTest, TheEarningsCountTheBranchAndLeadOn) {
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_ENABLED;  // without ads the scene skips itself
  SavedData::SetInt("coins", 7);
  Quorvik::CoinSystem::totalEarnedCoinsInBranch = 50;
  std::string shown;
  onFrame = [&] {
    if (kiln::GameObject* t = kiln::GameObject::Find("earned_coins_amount"))
      if (auto* m = t->GetComponent<kiln::TextMesh>()) shown = m->text;
  };
  EXPECT_EQ(PlayBlock("earnings"), "map");
  EXPECT_EQ(shown, "50");
  EXPECT_EQ(Coins(), 7) << "nothing doubled, nothing paid";
}

// Pictures of the title and the map with the fixed clock and seed, once their fades are over.
TEST_F(DemoRoadTest, GoldenTitleAndMap) {
  for (const char* scene : {"title", "map"}) {
    SCOPED_TRACE(scene);
    kiln::Random::InitState(11);
    Open(scene);
    ASSERT_GE(SettleIn(scene), 0);
    Frames(360);  // the map's glide to its centre is over
    kiln::Camera* cam = kiln::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto target = std::make_shared<kiln::RenderTexture>(512, 384);
    cam->targetTexture = target;
    cam->Render();
    cam->targetTexture = nullptr;
    kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/progression/golden", *target,
                                      std::string("demo_") + scene);
  }
}

}  // namespace
}  // namespace ProgressionTest
