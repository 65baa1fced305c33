// The demo's colouring page and brush painting scene played headless by their blocks of the
// bundled autoplay script: both are played to completion, the page's areas take the tapped
// colours, the house takes both strokes, and the scenes pay and record what they should.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "templates/creative/colouring/template43.h"
#include "templates/creative/colouring/template43_layer.h"
#include "templates/creative/painting/template44_layer.h"
#include "templates/creative/drawing/draw_layer.h"
#include "templates/creative/drawing/erase_layer.h"
#include "templates/creative/rubbing/template34_layer.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;

// Fixture that replays recorded input against the demo's scenes. A test hands PlayBlock a watcher
// that looks at the scene in the short time between its end and its being left, then checks the
// saved coins and status afterwards.
class PaintingDemoTest : public VellumTest::DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    kiln::Input::ResetForTests();  // a scene may end while the previous test's finger is down
    // A fixed seed makes whatever draws from kiln::Random repeat from run to run, so the scripted
    // taps meet the same scene.
    kiln::Random::InitState(11);
    // fillColor is static and would otherwise carry the colour picked in one test into the next.
    Vellum::Template43::fillColor = kiln::Color::clear();
  }
 public:
  // Public way in to PlayBlock, which is protected, for the free helper ExpectLayerSceneCompletes.
  bool PlayBlockFor(const std::string& scene, const std::function<void()>& watch) { return PlayBlock(scene, watch); }

 protected:
  // Plays the scene's block from the scene's start until the scene has been left; `watch`
  // runs every frame while the scene is active. False when it never leaves.
  bool PlayBlock(const std::string& scene, const std::function<void()>& watch) {
    kiln::ScriptedInput script;
    // Both early returns come before the hook is added, so there is nothing to undo on a missing
    // script or an unknown scene.
    if (!script.LoadFile(std::string(KILN_SOURCE_DIR) + "/assets/autoplay.json")) return false;
    if (!script.SkipToScene(scene)) return false;
    // The hook's lambda holds `script` by reference. It must therefore be removed before this
    // function returns, which the single exit below the loop ensures. It is added before Open so
    // that the script is already being polled on the scene's first frame.
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    Open(scene);
    bool left = false;
    // The cap of 2400 frames turns a scene that hangs into a false result instead of an endless
    // test.
    for (int frame = 0; frame < 2400 && !left; ++frame) {
      Frame();
      // The scene is checked after the frame has run, so the watcher is not called on the frame
      // that leaves it. Whatever a test wants from the scene's objects has to be read on an
      // earlier frame.
      if (ActiveName() == scene) watch();
      else left = true;
    }
    kiln::PlayerLoop::RemoveHook(hook);
    return left;
  }
};

// Page pixel of a point given from the picture's top-left (as the art is drawn).
kiln::Color32 PagePixel(const kiln::Texture2D& t, int x, int yFromTop) { return t.GetPixel32(x, t.height() - 1 - yFromTop); }

// The page is sampled once, on the first frame on which the template is no longer enabled, while
// the scene and its layer can still be found. The saved results are read only after the scene has
// been left.
TEST_F(PaintingDemoTest, TheColouringPageIsFilledWithThreeColoursAndPaysOnNext) {
  std::vector<kiln::Color32> seen;
  int coinsBefore = SavedData::GetInt("coins");
  bool ended = false;
  ASSERT_TRUE(PlayBlock("colouring", [&] {
    auto* t = Vellum::Template43::activeInstance();
    if (ended || !t || t->state == Vellum::Template::STAT_ENABLED) return;
    ended = true;
    auto* layer = kiln::FindObjectOfType<Vellum::Template43Layer>();
    // A fatal assertion inside a lambda leaves only the lambda. `ended` is already true by then,
    // so `seen` stays empty and the colour comparison further down fails as well.
    ASSERT_NE(layer, nullptr);
    // Points are given from the top-left, and PagePixel flips the row: on a page of height h, y =
    // 110 reads row h - 111. Their order must match the expected list below: two red, three
    // yellow, two blue, two left white.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{60, 110}, {340, 110}, {100, 84}, {300, 84}, {200, 160},
                                                         {110, 240}, {200, 40}, {266, 240}, {138, 138}})
      seen.push_back(PagePixel(*layer->texture, x, y));
  }));
  ASSERT_TRUE(ended);
  const kiln::Color32 red{0xff, 0x5a, 0x5a, 255}, yellow{0xff, 0xe1, 0x4d, 255}, blue{0x4a, 0xa3, 0xff, 255},
      white{255, 255, 255, 255};
  EXPECT_EQ(seen, (std::vector<kiln::Color32>{red, red, yellow, yellow, yellow, blue, blue, white, white}));
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("colouring", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("colouring_completed"), 1);
  // Compared as a difference, so coins already saved before the scene do not matter.
  EXPECT_EQ(SavedData::GetInt("coins") - coinsBefore, 15);
}

// Counts the painted pixels when the scene ends and sorts them into the exact red and everything
// else. That tells the two brushes apart without fixing where the strokes lie.
TEST_F(PaintingDemoTest, TheHouseTakesAPlainAndAMagicStrokeAndThePhotoIsSaved) {
  int red = 0, other = 0;
  bool ended = false;
  ASSERT_TRUE(PlayBlock("painting", [&] {
    auto* t = Vellum::Template::activeInstance();
    if (ended || !t || t->state == Vellum::Template::STAT_ENABLED) return;
    ended = true;
    auto* layer = kiln::FindObjectOfType<Vellum::Template44Layer>();
    ASSERT_NE(layer, nullptr);
    const kiln::Texture2D& tex = *layer->drawableTexture;
    for (int i = 0; i < tex.width() * tex.height(); ++i) {
      kiln::Color32 c = tex.pixels()[i];
      // Very light pixels count as bare picture. A 10 % dab of the red on white gives about (255,
      // 235, 235) and is skipped here too, so only solid paint reaches the counters.
      if (c.a == 0 || (c.r > 200 && c.g > 200 && c.b > 190)) continue;  // unpainted
      // Only the exact brush colour counts as red; a pixel where it was blended with something
      // else falls into `other`.
      if (c.r == 0xff && c.g == 0x3b && c.b == 0x3b) ++red;
      else ++other;
    }
  }));
  ASSERT_TRUE(ended);
  EXPECT_GT(red, 500) << "the red brush's stroke";
  EXPECT_GT(other, 500) << "the magic brush's stroke";
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("painting", SceneStatusList::COMPLETED));
  std::filesystem::path photos = std::filesystem::path(kiln::Application::persistentDataPath()) / "all_photos" / "painting";
  ASSERT_TRUE(std::filesystem::exists(photos));
  EXPECT_FALSE(std::filesystem::is_empty(photos)) << "the photo button saved a picture";
}

// Plays a drawing or erasing scene's block; its one layer is done when the scene ends, and the
// scene pays the layer's 10 coins.
void ExpectLayerSceneCompletes(PaintingDemoTest& test, const std::string& scene, bool& played, bool& layerDone) {
  bool ended = false;
  played = test.PlayBlockFor(scene, [&] {
    auto* t = Vellum::Template::activeInstance();
    if (ended || !t || t->state == Vellum::Template::STAT_ENABLED) return;
    ended = true;
    // Both layer kinds are looked up because the helper serves both scenes. If neither is found,
    // layerDone keeps the caller's value, false in both tests, and the test fails.
    if (auto* d = kiln::FindObjectOfType<Vellum::DrawLayer>()) layerDone = d->isDone;
    if (auto* e = kiln::FindObjectOfType<Vellum::EraseLayer>()) layerDone = e->isDone;
  });
  // A scene that was left without being seen in an ended state does not count as played, since
  // layerDone was not read then.
  played &= ended;
}

// The helper's results come back through the two flags; `played` is asserted first because `done`
// means nothing when the scene did not run to its end.
TEST_F(PaintingDemoTest, TheRainbowIsTracedToCompletion) {
  int coinsBefore = SavedData::GetInt("coins");
  bool played = false, done = false;
  ExpectLayerSceneCompletes(*this, "drawing", played, done);
  ASSERT_TRUE(played);
  EXPECT_TRUE(done);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("drawing", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("coins") - coinsBefore, 10);
}

// Runs the same helper as the rainbow test, but here the flag comes from the EraseLayer.
TEST_F(PaintingDemoTest, TheFogIsWipedOffTheWindowToCompletion) {
  int coinsBefore = SavedData::GetInt("coins");
  bool played = false, done = false;
  ExpectLayerSceneCompletes(*this, "erasing", played, done);
  ASSERT_TRUE(played);
  EXPECT_TRUE(done);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("erasing", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("coins") - coinsBefore, 10);
}

// Does its own watching instead of using the helper, because this layer reports its end through
// isLayerCompleted and not isDone.
TEST_F(PaintingDemoTest, TheSleepingOwlIsRubbedAwake) {
  int coinsBefore = SavedData::GetInt("coins");
  bool ended = false, complete = false;
  ASSERT_TRUE(PlayBlock("rubbing", [&] {
    auto* t = Vellum::Template::activeInstance();
    if (ended || !t || t->state == Vellum::Template::STAT_ENABLED) return;
    ended = true;
    if (auto* l = kiln::FindObjectOfType<Vellum::Template34Layer>()) complete = l->isLayerCompleted;
  }));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("rubbing", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("coins") - coinsBefore, 10);
}

}  // namespace
}  // namespace TemplatesTest
