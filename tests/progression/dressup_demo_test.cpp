// The demo's dress-up scene played headless: its autoplay block (the menu scrolls and flings,
// items go on the owl one per clothing type and replace each other, the crown is bought with
// coins, the golden scarf is too dear) leaves for the map with the scene completed and, after a
// restart, the owl wears the same outfit. Then the get-coins popup pays for a rewarded test ad.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "progression/popup_get_coins.h"
#include "progression/saved_choices.h"
#include "tests/engine/render/golden.h"
#include "tests/scene/demo_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::SavedChoices;
using Quorvik::SavedData;

class DressupDemoTest : public VellumTest::DemoFixture {
 protected:
  void TearDown() override {
    Quorvik::AdServices::use_test_ads = false;
    Quorvik::AdServices::ResetForTests();
    Quorvik::AdServices::ad_services.clear();
    Quorvik::AdServices::ad_locations.clear();
    Quorvik::AdServices::unique_ads.clear();
    DemoFixture::TearDown();
  }

  // The scene's block: in the road script once the road leads to the scene, until then in
  // its own file.
  bool LoadBlock(kiln::ScriptedInput& script) {
    std::string road = dataFolder() + "/autoplay.json";
    if (script.LoadFile(road) && script.SkipToScene("dressup")) return true;
    return script.LoadFile(dataFolder() + "/autoplay/dressup.json") && script.SkipToScene("dressup");
  }
  // Starts the game (its loading scene places the kit's root) and waits on the map.
  void StartGame() {
    Open("loading");
    ASSERT_GE(SettleIn("title", 1200), 0);
  }
  // Opens the scene and plays the script from its block until the scene has
  // been left.
  void Play(kiln::ScriptedInput& script, int maxFrames = 3000) {
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    Open("dressup");
    for (int f = 0; f < maxFrames && ActiveName() == "dressup"; ++f) Frame();
    Frames(30);
    kiln::PlayerLoop::RemoveHook(hook);
  }
  static bool Worn(const char* item) {
    kiln::GameObject* go = kiln::GameObject::Find(item);
    return go && go->activeInHierarchy();
  }
  static std::string Rec(int category, int index) {
    Quorvik::Template45Item r;
    r.category = category;
    r.item_index = index;
    return SavedChoices::Text(r);
  }
  void Restart() {
    SavedData::Save();
    Quorvik::SavedDataFiles::WaitForPendingSaves(10);
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    SavedData::ResetForTests();
    SavedData::Init();
  }
};

TEST_F(DressupDemoTest, TheBlockDressesTheOwlBuysTheCrownAndTheOutfitStaysAfterARestart) {
  // The coins the road's earlier scenes leave the player with.
  SavedData::SetInt("coins", 130);
  kiln::ScriptedInput script;
  ASSERT_TRUE(LoadBlock(script));
  StartGame();
  Play(script);
  ASSERT_NE(ActiveName(), "dressup") << "the block left the scene";
  EXPECT_EQ(ActiveName(), "room") << "the next button leads on along the road";
  EXPECT_TRUE(Vellum::SceneStatusList::GetSceneStatus("dressup", Vellum::SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("dressup_completed"), 1);
  EXPECT_EQ(SavedData::GetInt("coins"), 130 - 60) << "the crown was bought; the golden scarf was too dear";
  // Hats are list 1, glasses 2, scarves 3; a used record counts entries from -1, a bought one from 0.
  std::vector<std::string> used = SavedChoices::ReadUsed(SavedData::GetString(SavedChoices::UsedKey("45")));
  std::sort(used.begin(), used.end());
  std::vector<std::string> outfit{Rec(1, 2), Rec(2, -1), Rec(3, 0)};
  std::sort(outfit.begin(), outfit.end());
  EXPECT_EQ(used, outfit) << "crown, round glasses, striped scarf: one record per list";
  std::string bought = SavedData::GetString(SavedChoices::BoughtKey("45"));
  EXPECT_EQ(SavedChoices::ReadBought(bought).size(), 1u) << bought;

  Restart();
  StartGame();
  Open("dressup");
  ASSERT_GE(SettleIn("dressup"), 0);
  for (const char* item : {"hat_crown", "glasses_round", "scarf_stripes"}) EXPECT_TRUE(Worn(item)) << item;
  for (const char* item : {"hat_red", "hat_blue", "hat_green", "glasses_star", "scarf_green", "scarf_gold"})
    EXPECT_FALSE(Worn(item)) << item << ": one item per clothing type";
  EXPECT_EQ(SavedData::GetInt("coins"), 70);

  // The picture: the owl in its restored outfit beside the menu of categories, the coin bar
  // showing what is left.
  auto screen = std::make_shared<kiln::RenderTexture>(1024, 768);
  kiln::RenderTexture::SetScreen(screen);
  kiln::RenderSystem::RenderFrame(*screen);
  kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/progression/golden", *screen, "dressup_restored");
  kiln::RenderTexture::SetScreen(nullptr);
}

// The test ads' block (played with --test-ads): too few coins for the golden scarf, the get-coins
// popup, the placeholder ad watched to its end pays 200 coins, and the scarf is then bought.
TEST_F(DressupDemoTest, AWatchedTestAdPaysForTheGoldenScarf) {
  SavedData::SetInt("coins", 70);
  Quorvik::AdServices::use_test_ads = true;
  kiln::ScriptedInput script;
  ASSERT_TRUE(script.LoadFile(dataFolder() + "/autoplay/dressup_test_ads.json"));
  ASSERT_TRUE(script.SkipToScene("dressup"));
  StartGame();
  Play(script);
  ASSERT_NE(ActiveName(), "dressup") << "the block left the scene";
  EXPECT_EQ(ActiveName(), "room");
  EXPECT_EQ(SavedData::GetInt("coins"), 70 + 200 - 200);
  std::vector<std::string> used = SavedChoices::ReadUsed(SavedData::GetString(SavedChoices::UsedKey("45")));
  EXPECT_EQ(used, std::vector<std::string>{Rec(3, 1)}) << "the golden scarf is worn";
}

}  // namespace
}  // namespace ProgressionTest
