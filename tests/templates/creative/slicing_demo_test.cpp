// The demo road's slicing scenes played headless through their blocks of
// the bundled autoplay under a fixed seed: the fruit scene (swipes halve the thrown
// fruit and miss the bee) and the hair salon (comb, dryer, shaper, resetter and scissors on the
// owl's feathers). Each block plays its scene to its end and leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "scene/scene_status_list.h"
#include "engine/anim/slicer.h"
#include "scene/tool_lock.h"
#include "templates/creative/salon/template52.h"
#include "templates/creative/salon/template52_layer.h"
#include "templates/creative/salon/template52_tools.h"
#include "templates/creative/slicing/template41.h"
#include "templates/creative/slicing/template41_layer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/golden.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

class SlicingDemoTest : public VellumTest::DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    kiln::Input::ResetForTests();  // no pointer left from an earlier test
    // A fixed seed, set before any scene opens, makes the random choices repeat, which the
    // recorded swipes and the golden pictures rely on.
    kiln::Random::InitState(7);
  }
  void TearDown() override {
    // The hook shares ownership of the script, so it is taken out before the base teardown to stop
    // this test's input from being polled any longer.
    kiln::PlayerLoop::RemoveHook(hook_);
    DemoFixture::TearDown();
  }
  std::shared_ptr<kiln::ScriptedInput> Play(const std::string& scene) {
    // Shared between the hook, which polls it, and the test, which asks at the end whether it has
    // finished.
    auto script = std::make_shared<kiln::ScriptedInput>();
    EXPECT_TRUE(script->Load(Block(scene)));
    EXPECT_TRUE(script->SkipToScene(scene));
    // Polled in the loop's input stage with the game's own time and frame count, so the playback
    // follows the test's clock and not real time.
    hook_ = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                      [script] { script->Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    Open("garden");  // reached along the road
    Open(scene);
    return script;
  }
  // The main camera's picture, a quarter of the screen, against the golden `name`.
  static void ExpectGolden(const std::string& name) {
    kiln::Camera* cam = kiln::Camera::main();
    ASSERT_NE(cam, nullptr);
    // 256 by 192 is a quarter of a 1024 by 768 screen in each direction.
    cam->targetTexture = std::make_shared<kiln::RenderTexture>(256, 192);
    cam->Render();
    kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/templates/creative/golden", *cam->targetTexture, name);
    // The camera and the active target are both put back, so that the frames played after the
    // picture do not draw into the small texture.
    cam->targetTexture = nullptr;
    kiln::RenderTexture::set_active(nullptr);
  }
  // Setting SLICE_TRACE to anything, even to nothing, turns the printing on, since only its
  // presence is tested.
  static bool Trace() { return std::getenv("SLICE_TRACE") != nullptr; }
  int hook_ = -1;
};

TEST_F(SlicingDemoTest, SwipesHalveTheFruitAndMissTheBee) {
  auto script = Play("fruit");
  // Kept as a set because sliced stays of interest over many frames: a fruit seen halved in each
  // of them still counts once.
  std::set<kiln::GameObject*> halved;
  // -1 means not seen yet, for the lives as for the frames since the first cut.
  int livesAtEnd = -1, sinceFirstCut = -1;
  bool left = false;
  // At 60 frames a second this allows 40 seconds. If the scene has not been left by then, the loop
  // ends with left still false and the test fails instead of hanging.
  for (int f = 0; f < 2400; ++f) {
    Frame();
    if (ActiveName() != "fruit") {
      left = true;
      break;
    }
    // The counter is set to 0 further down, in the frame of the first cut, and compared before it
    // is raised. It is therefore 0 in the next frame and 8 in the ninth after the cut, when the
    // one picture is taken.
    if (sinceFirstCut >= 0 && sinceFirstCut++ == 8) ExpectGolden("fruit_cut_in_flight");
    auto* t = kiln::FindObjectOfType<Vellum::Template41>();
    // Copied each frame while the template exists, because it can no longer be asked once the
    // scene has been left.
    if (t) livesAtEnd = t->lives_left;
    for (Vellum::Template41Layer* l : kiln::FindObjectsOfType<Vellum::Template41Layer>()) {
      if (l->sliced) halved.insert(l->gameObject());
      if (l->sliced && sinceFirstCut < 0) sinceFirstCut = 0;
      if (Trace() && l->layerState == Vellum::Template41Layer::STATE_LAUNCHED && f % 3 == 0)
        std::printf("t %.3f %s x %.2f y %.2f sliced %d\n", t ? t->game_timer : 0, l->gameObject()->name.c_str(), l->transform()->position().x,
                    l->transform()->position().y, l->sliced);
    }
  }
  EXPECT_TRUE(script->finished());
  EXPECT_TRUE(left) << "the scene led on";
  EXPECT_EQ(livesAtEnd, 3) << "the bee was never halved";
  EXPECT_TRUE(Vellum::SceneStatusList::GetSceneStatus("fruit", Vellum::SceneStatusList::COMPLETED));
  EXPECT_EQ(halved.size(), 4u) << "one swipe for each fruit at its highest point";
  EXPECT_EQ(Quorvik::SavedData::GetInt("coins"), 20) << "four fruit paid 5 each, once";
}

TEST_F(SlicingDemoTest, TheSalonToolsStyleAndCutTheOwlsFeathers) {
  // Exactly the price of the scissors, so the purchase must bring the purse to 0.
  Quorvik::SavedData::SetInt("coins", 10);
  auto script = Play("salon");
  // The scissors are locked behind 10 coins: their badge shows until the road's tap buys them.
  kiln::GameObject* badge = nullptr;
  bool badgeGone = false;
  std::vector<int> unlocked;
  bool left = false, turned = false, dried = false;
  int shapedAfterReset = -1, pieces = 0, fell = 0;
  // Only the addresses are collected and counted. They are never followed, as pieces may be
  // destroyed while still listed here.
  std::set<kiln::GameObject*> piecesSeen;
  int sinceCut = -1;
  for (int f = 0; f < 2400; ++f) {
    Frame();
    if (ActiveName() != "salon") {
      left = true;
      break;
    }
    if (auto* sc = kiln::FindObjectOfType<Vellum::Template52Scissors>()) {
      // The badge is picked up in the first frame only, before the scripted tap can buy the
      // scissors.
      if (f == 0 && sc->draggableLock) badge = sc->draggableLock->coinLock.get();
      if (badge && !badge->activeInHierarchy()) badgeGone = true;
    }
    // The last list seen is kept, so that it can be checked after the salon itself is gone.
    if (auto* t = kiln::FindObjectOfType<Vellum::Template52>()) unlocked = t->unlockedDraggablesList;
    auto* dryer = kiln::FindObjectOfType<Vellum::Template52Dryer>();
    int shaped = 0;
    for (Vellum::Template52Layer* l : kiln::FindObjectsOfType<Vellum::Template52Layer>()) {
      float z = l->transform()->eulerAngles().z;
      // Angles come as 0 to 360, so a feather at rest may read near either end: 0.5 and 359.5
      // count as unturned, 350 as turned. A turned feather is put down to the dryer while that is
      // active, otherwise to the comb.
      if (std::fabs(z) > 1 && std::fabs(z - 360) > 1) (dryer && dryer->active ? dried : turned) = true;
      // Counted by the sprite shown and not by isShaped, because a reset gives the old sprite back
      // but leaves that flag set.
      if (l->spriteRenderer && l->spriteRenderer->sprite != l->initialSprite) ++shaped;
      if (Trace() && f % 10 == 0) {
        auto* mr = l->GetComponent<kiln::MeshRenderer>();
        auto* mf = l->GetComponent<kiln::MeshFilter>();
        auto* sp = l->GetComponent<kiln::SlicedPiece>();
        std::printf("f %d %s z %.1f shaped %d at %.2f %.2f mesh %d tris %d poly %d\n", f, l->gameObject()->name.c_str(), z, l->isShaped,
                    l->transform()->position().x, l->transform()->position().y, mr && mr->enabled(),
                    mf && mf->mesh ? int(mf->mesh->triangles.size()) : -1, sp ? int(sp->polygon.size()) : -1);
      }
    }
    if (Trace() && f % 5 == 0)
      if (auto* sc = kiln::FindObjectOfType<Vellum::Template52Scissors>())
        if (auto* c = kiln::FindObjectOfType<kiln::SliceCutter>())
          std::printf("f %d scissors %.2f %.2f active %d cutting %d path %zu\n", f, sc->transform()->position().x, sc->transform()->position().y,
                      sc->active, c->cutting, c->path().size());
    auto* resetter = kiln::FindObjectOfType<Vellum::Template52HairResetter>();
    // Overwritten in each frame the resetter is active, so the count from its last active frame
    // remains: five shaped feathers less the one reset make 4.
    if (resetter && resetter->active) shapedAfterReset = shaped;
    // This set only grows, while the count below holds the pieces present now. The difference is
    // the number destroyed: 10 seen with 5 present means 5 have gone.
    for (kiln::SlicedPiece* p : kiln::FindObjectsOfType<kiln::SlicedPiece>()) piecesSeen.insert(p->gameObject());
    pieces = int(kiln::FindObjectsOfType<kiln::SlicedPiece>().size());
    // Once the cut tips have fallen and gone (the falling is physics' own business).
    if (piecesSeen.size() >= 10 && int(piecesSeen.size()) - pieces >= 5 && sinceCut < 0) {
      // Leaving -1 keeps the condition from holding again, so the picture is taken only once.
      sinceCut = 0;
      ExpectGolden("salon_dried_and_cut");
    }
  }
  // The loop breaks before counting in the frame that finds the scene left, so pieces that vanish
  // with the scene are not taken for fallen tips.
  fell = int(piecesSeen.size()) - pieces;
  EXPECT_TRUE(script->finished());
  EXPECT_TRUE(left) << "the next button led on";
  EXPECT_TRUE(turned) << "the comb turned feathers";
  EXPECT_TRUE(dried) << "the dryer blew feathers";
  EXPECT_EQ(shapedAfterReset, 4) << "five shaped, the leftmost shown as at first again";
  // Five feathers cut in two give at least 10 pieces.
  EXPECT_GE(int(piecesSeen.size()), 10) << "the scissors cut every feather in two";
  EXPECT_GE(fell, 5) << "the tips fell and were destroyed";
  // Checked with ASSERT because badgeGone can only turn true once a badge was found; without one
  // the next check would mislead.
  ASSERT_NE(badge, nullptr) << "the scissors' coin badge";
  EXPECT_TRUE(badgeGone) << "bought, the badge went";
  EXPECT_EQ(Quorvik::SavedData::GetInt("coins"), 0) << "the scissors cost 10 coins";
  EXPECT_EQ(unlocked, (std::vector<int>{5214})) << "the purchase is listed for saving";
}

}  // namespace
}  // namespace TemplatesTest
