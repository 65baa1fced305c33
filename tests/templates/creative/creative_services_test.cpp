// What the scene framework and the tools use of the creative templates: the draw layer's
// effect, the bought tools of the draw-to-reveal scene, and multi-touch for the tap-all scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "scene/animation_slots.h"
#include "templates/creative/drawing/draw_layer.h"
#include "templates/creative/drawing/erase_layer.h"
#include "templates/creative/tap/template21.h"
#include "templates/creative/drawing/template40.h"
#include "tests/engine/core/fixture.h"

namespace Vellum {
namespace {

// Checks what the layers around the creative templates rely on: a looping draw effect, a restored
// list of tool ids and the global multi-touch switch. The fake component here records its slot
// calls as text and remembers a running loop, so the effect test can compare whole call lists. The
// fixture gives a test its own temp folder for saves and preferences and resets the kit services
// on both sides of it. The tests then drive real components through direct calls, a player loop
// frame or a scene load.
class FakeParticles : public kiln::MonoBehaviour, public ParticleSlots {
  KILN_COMPONENT(FakeParticles, kiln::MonoBehaviour)

 public:
  std::vector<std::string> calls;
  bool looping = false;
  void PlaySlot(Event k) override { calls.push_back(std::string("play ") + PlayObjEvent::Name(k)); }
  void StopSlot(Event k) override {
    calls.push_back(std::string("stop ") + PlayObjEvent::Name(k));
    looping = false;
  }
  void LoopSlot(Event k) override {
    calls.push_back(std::string("loop ") + PlayObjEvent::Name(k));
    looping = true;
  }
  bool IsSlotPlaying(Event k) override { return looping && k == PlayObjEvent::INTERACTIVE; }
};

class CreativeTest : public kiln::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root = kiln::test::NewTempFolder("creative");
    std::filesystem::create_directories(root / "data");
    kiln::Application::ResetForTests();
    // Both store paths point into the temp folder before SavedData::Init runs, so the saved data
    // starts from an empty place.
    kiln::Application::SetPersistentDataPath((root / "data").string());
    kiln::PlayerPrefs::SetStorePath((root / "prefs.json").string());
    Quorvik::SavedDataFiles::SetErrorReportServer("");
    Quorvik::KitServices::ResetAllForTests();
    Quorvik::SavedData::Init();
  }
  void TearDown() override {
    kiln::PlayerLoop::ResetAll();
    // Pending saves are waited for before the folder goes, or a late write could meet a
    // half-deleted folder.
    Quorvik::SavedDataFiles::WaitForPendingSaves(10);
    Quorvik::KitServices::ResetAllForTests();
    std::filesystem::remove_all(root);
    WorldTest::TearDown();
  }
  std::filesystem::path root;
};

TEST_F(CreativeTest, TheDrawEffectLoopsOnceAndStops) {
  kiln::GameObject* go = kiln::GameObject::Create("layer");
  auto* particles = go->AddComponent<FakeParticles>();
  auto* play = go->AddComponent<PlayObj>();
  auto* layer = go->AddComponent<DrawLayer>();
  layer->PlayDrawEffect();  // no playObj set: nothing
  EXPECT_TRUE(particles->calls.empty());
  layer->playObj.reset(play);
  layer->PlayDrawEffect();
  layer->PlayDrawEffect();  // already playing: not looped again
  layer->StopDrawEffect();
  EXPECT_EQ(particles->calls, (std::vector<std::string>{"loop INTERACTIVE", "stop INTERACTIVE"}));
  EXPECT_NE(go->AddComponent<EraseLayer>(), nullptr);
}

TEST_F(CreativeTest, BoughtToolsAreReadOnlyWhileTheKitRootExists) {
  struct Case { const char* name; bool kitRoot; const char* saved; std::vector<int> unlocked; };
  const Case cases[] = {
      {"ids once each, in order", true, "3,5,3,9", {3, 5, 9}},
      {"damaged entries are skipped", true, "4,,x,7", {4, 7}},
      {"no key: empty", true, nullptr, {}},
      {"no kit root: empty", false, "3,5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the objects of the case before; a root left over from the first three cases would
    // spoil the last one.
    kiln::PlayerLoop::ResetAll();
    // Saved values outlive the loop reset, so the key is removed first and a null saved really
    // means a missing key.
    Quorvik::SavedData::DeleteKey("Scene_id_40_Purchased_Tools");
    if (c.saved) Quorvik::SavedData::SetString("Scene_id_40_Purchased_Tools", c.saved);
    if (c.kitRoot) kiln::GameObject::Create("Quorvik");
    kiln::GameObject* cam = kiln::GameObject::Create("camera");
    auto* t = cam->AddComponent<Template40>();
    t->sceneID = "40";
    // The 99 must be gone afterwards in all four cases: the list is replaced, not added to, and it
    // is emptied even without a kit root.
    t->unlockedToolsList = {99};
    kiln::PlayerLoop::Frame();
    EXPECT_EQ(t->unlockedToolsList, c.unlocked);
  }
}

TEST_F(CreativeTest, MultiTouchFollowsTheTapAllTemplate) {
  // Starts from off, so the true after the first load can come only from that load.
  kiln::Input::SetMultiTouchEnabled(false);
  kiln::SceneManager::LoadSceneFromJson(
      {{"objects", {{{"name", "camera"}, {"components", {{{"type", "Template21"}}}}}}}}, "tapall");
  EXPECT_TRUE(kiln::Input::multiTouchEnabled());
  // A scene with the plain template has to switch it off again, so the setting does not leak into
  // the next scene.
  kiln::SceneManager::LoadSceneFromJson({{"objects", {{{"name", "camera"}, {"components", {{{"type", "Template"}}}}}}}},
                                        "plain");
  EXPECT_FALSE(kiln::Input::multiTouchEnabled());
}

}  // namespace
}  // namespace Vellum

KILN_REGISTER(Vellum::FakeParticles)
