// The four first-template demo scenes, each played alone through its anchored block of the
// bundled script assets/autoplay.json, entered from the map scene as the road
// does: the scene completes and leaves, and what it paid and saved is checked.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "templates/arcade/click_in_order/template55.h"
#include "templates/arcade/memory_cards/template27.h"
#include "templates/arcade/memory_cards/template27_card.h"
#include "templates/creative/tap/template21.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;

class DemoScenesTest : public VellumTest::DemoFixture {
 protected:
  // Opens `scene` with the script at its block and plays until the scene has been left (at
  // most `maxFrames`); `each` runs after every frame spent in the scene. The frames played, or -1.
  int Play(const std::string& scene, int maxFrames, const std::function<void()>& each = {}) {
    kiln::ScriptedInput script;
    if (!script.LoadFile(std::string(KILN_SOURCE_DIR) + "/assets/autoplay.json") || !script.SkipToScene(scene)) {
      ADD_FAILURE() << "no block for " << scene;
      return -1;
    }
    // The road starts at the loading scene (the kit's root object, the game manager and its
    // bars stay from there) and comes from the map scene.
    Open("loading");
    if (SettleIn("title") < 0) {
      ADD_FAILURE() << "the map scene did not settle";
      return -1;
    }
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    Vellum::GameManager::StartSceneLoading(scene, false, false);
    if (FramesUntil([&] { return ActiveName() == scene; }) < 0) ADD_FAILURE() << scene << " did not open";
    int frame = 0;
    for (; frame < maxFrames && ActiveName() == scene; ++frame) {
      Frame();
      if (each && ActiveName() == scene) each();
    }
    kiln::PlayerLoop::RemoveHook(hook);
    return ActiveName() == scene ? -1 : frame;
  }
  static void ExpectCompleted(const std::string& scene) {
    EXPECT_TRUE(SceneStatusList::GetSceneStatus(scene, SceneStatusList::COMPLETED)) << scene;
    EXPECT_EQ(SavedData::GetInt(scene + "_completed"), 1) << scene;
  }
};

// Every balloon is tapped while the countdown runs: 4 x 5 coins and experience.
TEST_F(DemoScenesTest, TheBalloonsAreAllTappedBeforeTheCountdownEnds) {
  float left = -1;
  ASSERT_GT(Play("balloons", 1200, [&] {
    if (auto* t = Vellum::Template::activeInstance(); auto* t21 = dynamic_cast<Vellum::Template21*>(t)) left = t21->currentTimer;
  }), 0);
  ExpectCompleted("balloons");
  EXPECT_GT(left, 0) << "the scene ended by its taps, not by the countdown";
  EXPECT_LT(left, 19) << "the countdown ran";
  EXPECT_EQ(SavedData::GetInt("coins"), 20);
  EXPECT_EQ(SavedData::GetInt("experience"), 20);
}

// The first round runs out of time and the scene restarts; the second feeds all three in order.
TEST_F(DemoScenesTest, TheFeedingIsLostOnceThenWonInOrder) {
  std::set<Vellum::Template55*> rounds;
  ASSERT_GT(Play("feed", 1800, [&] {
    if (auto* t = dynamic_cast<Vellum::Template55*>(Vellum::Template::activeInstance())) rounds.insert(t);
  }), 0);
  EXPECT_EQ(rounds.size(), 2u) << "one lost round, one won";
  ExpectCompleted("feed");
}

// Every pair of board places in order wins whatever the shuffle: 6 pairs x 10 coins.
TEST_F(DemoScenesTest, TheMemoryGameIsWonWhateverTheShuffle) {
  for (uint32_t seed : {1u, 2u, 3u, 20261226u}) {
    SCOPED_TRACE(seed);
    kiln::Random::InitState(seed);
    int coins = SavedData::GetInt("coins"), exp = SavedData::GetInt("experience");
    size_t left = 0;
    EXPECT_GT(Play("memory", 60 * 100, [&] {
      if (auto* t = dynamic_cast<Vellum::Template27*>(Vellum::Template::activeInstance())) left = t->cards.size();
    }), 0) << left << " cards left";
    ExpectCompleted("memory");
    EXPECT_EQ(SavedData::GetInt("coins") - coins, 60);
    EXPECT_EQ(SavedData::GetInt("experience") - exp, 60);
  }
}

// Circle and square pay 10 each, the triangle's coin lock takes 15 of them and is remembered;
// the triangle then pays 10. With rewarded ads off (the packed configuration) the kit opens
// every such lock at wake: the triangle pays at once and nothing is bought.
TEST_F(DemoScenesTest, TheShapesReachTheirHolesAndTheTriangleUnlockIsSaved) {
  struct Case { const char* name; bool rewardedAds; int coins; const char* saved; };
  const Case cases[] = {{"rewarded ads on", true, 10 + 10 - 15 + 10, "3"}, {"rewarded ads off", false, 30, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedData::DeleteKey("Scene_id_1504_Purchased_Draggables");
    int coins = SavedData::GetInt("coins"), exp = SavedData::GetInt("experience");
    Quorvik::AdServices::state = c.rewardedAds ? Quorvik::AdServices::STATE_ENABLED : Quorvik::AdServices::STATE_DISABLED;
    Quorvik::AppConfig::has_data = true;
    Quorvik::AppConfig::settings.ads_enabled = c.rewardedAds;
    Quorvik::AppConfig::settings.rewarded_ads_enabled = c.rewardedAds;
    ASSERT_GT(Play("shapes", 1200), 0);
    ExpectCompleted("shapes");
    EXPECT_EQ(SavedData::GetInt("coins") - coins, c.coins);
    EXPECT_EQ(SavedData::GetInt("experience") - exp, 30);
    EXPECT_EQ(SavedData::GetString("Scene_id_1504_Purchased_Draggables"), c.saved);
  }
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_DISABLED;
}

}  // namespace
}  // namespace TemplatesTest
