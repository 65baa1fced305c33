// The demo road's knife scene played headless through its block of the bundled autoplay
// script: three strokes of the knife cut the cake into pieces, the scene completes and leaves,
// and the cake pays once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/anim/slice_cutter.h"
#include "engine/anim/slicer.h"
#include "engine/input/input.h"
#include "engine/audio/audio_system.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "scene/scene_status_list.h"
#include "templates/creative/knife/template42.h"
#include "templates/creative/knife/template42_layer.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

// Runs the cake scene from recorded input and judges it by its outcome. A hook in the input stage
// polls the script every frame, so its strokes reach the game as a player's would, while the test
// watches the number of pieces, the slice count and the active scene. The loop ends when the scene
// changes or after 1200 frames, and the results, the saved coins among them, are checked after it.
class CakeDemoTest : public VellumTest::DemoFixture {
 protected:
  void TearDown() override {
    // The hook belongs to the static player loop and would go on polling the script in later
    // tests, so it goes before the base class clears up.
    kiln::PlayerLoop::RemoveHook(hook_);
    DemoFixture::TearDown();
  }
  int hook_ = -1;
};

TEST_F(CakeDemoTest, ThreeStrokesCutTheCakeAndTheSceneEnds) {
  auto script = std::make_shared<kiln::ScriptedInput>();
  ASSERT_TRUE(script->Load(Block("cake")));
  ASSERT_TRUE(script->SkipToScene("cake"));
  // The lambda holds its own shared pointer, which keeps the script alive as long as the hook.
  hook_ = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                    [script] { script->Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
  Open("garden");  // reached along the road
  Open("cake");
  int pieces = 0, sliceNum = 0;
  bool left = false;
  for (int f = 0; f < 1200; ++f) {
    Frame();
    if (ActiveName() != "cake") {
      if (std::getenv("CAKE_TRACE")) std::printf("left at frame %d finished %d\n", f, script->finished());
      left = true;
      break;
    }
    // Read anew every frame, because the pieces cannot be counted once the scene has been left;
    // the last value seen in the cake scene remains.
    pieces = int(kiln::FindObjectsOfType<kiln::SlicedPiece>().size());
    if (std::getenv("CAKE_TRACE") && f % 10 == 0)
      if (auto* c = kiln::FindObjectOfType<kiln::SliceCutter>(); c && c->follow)
        std::printf("frame %d knife %.2f %.2f cutting %d path %zu mouse %d\n", f, c->follow->position().x, c->follow->position().y, c->cutting,
                    c->path().size(), kiln::Input::GetMouseButton(0));
    if (auto* l = kiln::FindObjectOfType<Vellum::Template42Layer>(true)) sliceNum = l->sliceNum;
  }
  EXPECT_TRUE(script->finished());
  EXPECT_TRUE(left) << "the scene led on";
  // Each piece a stroke passes through counts as a slice, so three strokes can give four or more.
  // Four cuts of one cake leave 1 + 4 = 5 pieces, the least accepted below.
  EXPECT_GE(sliceNum, 4) << "three strokes, the last through several pieces";
  EXPECT_GE(pieces, 5);
  EXPECT_TRUE(Vellum::SceneStatusList::GetSceneStatus("cake", Vellum::SceneStatusList::COMPLETED));
  EXPECT_EQ(Quorvik::SavedData::GetInt("coins"), 10) << "the cake paid once";
}

}  // namespace
}  // namespace TemplatesTest
