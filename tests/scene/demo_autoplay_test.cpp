// The bundled demo game played headless through its autoplay script: loading, the first
// scene, the next scenes, pause and continue, and home; then the saved completion records.
#include <gtest/gtest.h>

#include "ads/ad_services.h"
#include "core/app_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "scene/bars_container.h"
#include "scene/object_sub_type.h"
#include "scene/tool_lock.h"
#include "tests/scene/demo_fixture.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;

class DemoTest : public DemoFixture {
 protected:
};

// The road's scenes after the map's "More games" entry, each leading to the next.
const std::vector<std::string> kTemplateScenes = {
    "balloons", "feed", "memory", "shapes", "juice_bar", "mole_garden", "ladybird_cups", "fruit_sorting",
    "colouring", "painting", "drawing", "erasing", "rubbing", "river", "flight", "bubbles", "cake", "fruit", "salon",
    "dressup", "room", "photos"};

TEST_F(DemoTest, TheAutoplayScriptPlaysTheWholeRoad) {
  kiln::ScriptedInput script;
  ASSERT_TRUE(script.LoadFile(std::string(KILN_SOURCE_DIR) + "/assets/autoplay.json"));
  int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                       [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
  ASSERT_NE(kiln::SceneManager::LoadSceneNow(0), nullptr);
  std::vector<std::string> sequence = {ActiveName()};
  std::vector<int> pausedFrames;
  int coinsBeforeTemplates = -1, levelBeforeTemplates = -1, experienceBeforeTemplates = -1;
  int after = 0;
  for (int frame = 0; frame < 30000 && after < 120 && !kiln::Application::quitRequested(); ++frame) {
    Frame();
    if (ActiveName() != sequence.back()) {
      sequence.push_back(ActiveName());
      if (ActiveName() == kTemplateScenes.front()) {
        coinsBeforeTemplates = SavedData::GetInt("coins");
        levelBeforeTemplates = SavedData::GetInt("level");
        experienceBeforeTemplates = SavedData::GetInt("experience");
      }
    }
    if (auto* t = Vellum::Template::activeInstance(); t && t->state == Vellum::Template::STAT_PAUSED) pausedFrames.push_back(frame);
    if (script.finished()) ++after;
  }
  kiln::PlayerLoop::RemoveHook(hook);

  std::vector<std::string> road = {"loading", "title", "story", "daily_bonus", "map", "garden", "pond", "meadow",
                                   "Reward", "meadow", "map", "cinema", "map", "earnings", "map"};
  road.insert(road.end(), kTemplateScenes.begin(), kTemplateScenes.end());
  road.push_back("map");
  EXPECT_EQ(sequence, road);
  EXPECT_FALSE(pausedFrames.empty()) << "the pause button paused the meadow";
  ASSERT_TRUE(script.finished());
  for (const char* scene : {"garden", "pond", "meadow"}) {
    EXPECT_TRUE(SceneStatusList::GetSceneStatus(scene, SceneStatusList::COMPLETED)) << scene;
    EXPECT_EQ(SavedData::GetInt(std::string(scene) + "_completed"), 1) << scene;
  }
  // The hair salon has no goal: it is left by its next button, not completed.
  for (const std::string& scene : kTemplateScenes)
    if (scene != "salon") EXPECT_TRUE(SceneStatusList::GetSceneStatus(scene, SceneStatusList::COMPLETED)) << scene;
  EXPECT_EQ(SavedData::GetString("completed_scene_id_1"), "true");
  EXPECT_EQ(SavedData::GetInt("completed_scene_3"), 1);
  EXPECT_EQ(SavedData::GetString("change_frame_scene_id_3").rfind("3,", 0), 0u);
  EXPECT_NE(kiln::GameObject::Find("Quorvik"), nullptr) << "the kit root stays across scenes";

  // The economy up to the map's "More games" entry: the daily bonus paid the 10 of day 1; the
  // pond's pieces paid 30 + 20 + 10 coins and 10 experience each; the tap on the level bar
  // opened the reward scene, which turned the 30 experience into the first level; the meadow's
  // second flower paid 10 more of both, and its first flower took 40 to open its coin lock; the
  // map's coin tree gave its three grown coins, 5 each.
  EXPECT_EQ(coinsBeforeTemplates, 10 + 60 + 10 - 40 + 3 * 5);
  EXPECT_EQ(levelBeforeTemplates, 1);
  EXPECT_EQ(experienceBeforeTemplates, 10) << "the level took the first 30";
  EXPECT_GT(SavedData::GetInt("coins"), coinsBeforeTemplates) << "the template scenes paid";
  EXPECT_NE(kiln::GameObject::Find(Vellum::BarsContainer::OBJECT_NAME), nullptr) << "the bars stay across scenes";
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

using Vellum::PlayObj;
using Vellum::PlayObjEvent;

struct Rest {
  kiln::Vector3 position, euler, scale;
};
Rest RestOf(PlayObj* p) {
  kiln::Transform* t = p->transform();
  return {t->position(), t->eulerAngles(), t->localScale()};
}
// Angles compared on the circle (359.9 is 0).
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Every piece of the play scenes that looks tappable reacts to a tap and can be tapped, comes
// back to rest after it, and every play scene has something that moves by itself.
TEST_F(DemoTest, TappedPiecesReturnToRestAndEveryPieceReacts) {
  for (const char* scene : {"garden", "pond", "meadow"}) {
    SCOPED_TRACE(scene);
    warnings.clear();
    Open(scene);
    ASSERT_GE(SettleIn(scene), 0);
    std::vector<kiln::Ref<PlayObj>> pieces;
    bool idle = false;
    for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>()) {
      if (p->subtype == Vellum::ObjectSubType::TYPE_STATUS_INDICATOR) continue;  // meter pieces
      EXPECT_TRUE(p->HasClickReactions()) << p->name() << " looks tappable but does nothing";
      idle |= p->HasAnimationSlot(PlayObjEvent::IDLE);
      if (!p->isButton && p->sceneLink.empty()) pieces.emplace_back(p);
    }
    EXPECT_TRUE(idle) << "no idle animation";
    for (const std::string& w : warnings) ADD_FAILURE() << w;
    for (const kiln::Ref<PlayObj>& ref : pieces) {
      PlayObj* p = ref.get();
      ASSERT_NE(p, nullptr);
      // Rest is measured with the idle animations in the same phase: a tap, then as many frames
      // as one idle cycle, is compared with the same frames untapped.
      Rest before = RestOf(p);
      p->OnPointerClick();
      Frames(240);  // 4 s: every tap animation is over
      Rest after = RestOf(p);
      SCOPED_TRACE(p->name());
      // Idle motions move pieces a little all the time; a tap must not leave them elsewhere.
      EXPECT_LT((after.position - before.position).magnitude(), 0.35f);
      EXPECT_LT(AngleGap(after.euler.z, before.euler.z), 25.0f);
      EXPECT_LT((after.scale - before.scale).magnitude(), 0.25f);
    }
  }
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

Vellum::ToolLock* LockOf(const char* name) {
  kiln::GameObject* go = kiln::GameObject::Find(name);
  return go ? go->GetComponent<Vellum::ToolLock>() : nullptr;
}

// The pond's brush waits for the first level; the meadow's sponge has a coin price, which the
// game waives at wake while rewarded ads are off.
TEST_F(DemoTest, TheToolsAreLockedByLevelAndByCoins) {
  Open("pond");
  ASSERT_GE(SettleIn("pond"), 0);
  Vellum::ToolLock* brush = LockOf("brush");
  ASSERT_NE(brush, nullptr);
  EXPECT_TRUE(brush->IsLocked()) << "level 0";
  EXPECT_TRUE(brush->TryRemoveLock()) << "still locked";
  SavedData::SetInt("level", 1);
  Open("meadow");
  ASSERT_GE(SettleIn("meadow"), 0);
  Vellum::ToolLock* sponge = LockOf("sponge");
  ASSERT_NE(sponge, nullptr);
  // With rewarded ads off the game waives the lock at wake; with the hub on it stays a coin lock.
  bool adsOff = Quorvik::AdServices::state == Quorvik::AdServices::STATE_DISABLED ||
                !Quorvik::AppConfig::settings.rewarded_ads_enabled;
  EXPECT_EQ(sponge->playObj->lockedWithCoins, adsOff ? 0 : 50);
  EXPECT_EQ(sponge->IsLocked(), !adsOff);
}

}  // namespace
}  // namespace VellumTest
