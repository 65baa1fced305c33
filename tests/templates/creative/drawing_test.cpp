// Drawing and erasing: stamps of a moving tool, completion by revealing (with the reward paid
// once and the status bars raised once), erase mode, the erase layer and its template, the
// drawing template's end, the tool's reactions to the layers it touches, and golden pictures of
// layers half drawn and half erased.
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "scene/status_bar_controller.h"
#include "templates/creative/drawing/draw_layer.h"
#include "templates/creative/drawing/erase_layer.h"
#include "templates/creative/drawing/template23.h"
#include "templates/creative/drawing/template40.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/creative/golden_check.h"
#include "tests/templates/creative/picture_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::DrawLayer;
using Vellum::EraseLayer;
using Vellum::PlayObj;
using Vellum::Tool;

// Draws and rubs out on 100 x 100 pixel pictures and checks masks, completion, rewards, sounds and
// the end of the scene. The helpers build a picture with a layer on it, a tool and a template on
// the camera. A test either sweeps an active tool over the layer and lets frames run, or calls
// StampAt itself for exact pixel counts. Whether a tool draws or rubs out depends on its relation
// matching the layer's. After a ResetAll the camera must be made again, and rewards too where
// payment is checked.
class DrawingTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera();
    rewards = FakeRewards::Make();
  }
  template <class T>
  T* MakeTemplate(std::function<void(T&)> setup = {}) {
    kiln::GameObject* go = cam->gameObject();
    // Switched off while the component is added, so the values from setup are there when the
    // template wakes. No frame runs here, which lets a test add layers and tools before the
    // template's first one.
    go->SetActive(false);
    auto* t = go->AddComponent<T>();
    if (setup) setup(*t);
    go->SetActive(true);
    return t;
  }
  // A 100 x 100 picture at the origin (1 x 1 unit) with its PlayObj, and a layer on it.
  template <class L>
  L* Layer(std::function<void(L&)> setup = {}, kiln::Color32 fill = {40, 160, 255, 255}) {
    kiln::SpriteRenderer* r = ShowPicture("picture", Picture(100, 100, fill));
    r->gameObject()->AddComponent<PlayObj>();
    kiln::GameObject* go = kiln::GameObject::Create("layer");
    go->SetActive(false);
    go->AddComponent<kiln::BoxCollider2D>();
    auto* l = go->AddComponent<L>();
    // The picture is linked while the layer is still off, and setup runs after it, so a test can
    // change this link too.
    l->referenceSprite.reset(r->gameObject());
    if (setup) setup(*l);
    go->SetActive(true);
    return l;
  }
  // A drag tool whose footprint is toolScale 0.5 (a stamp radius of 25 pixels here).
  Tool* MakeTool(int relation = 0) {
    kiln::GameObject* go = kiln::GameObject::Create("tool");
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    go->AddComponent<PlayObj>();
    auto* t = go->AddComponent<Tool>();
    t->layerRelation = relation;
    go->SetActive(true);
    t->toolScale = 0.5f;
    return t;
  }
  // Drags the tool over the points (world units), a frame each.
  void Drag(Tool* t, const std::vector<kiln::Vector2>& points) {
    // The flag stands for a finger holding the tool; no pointer events are sent.
    t->active = true;
    for (kiln::Vector2 p : points) {
      // Keeps the tool's own depth and moves it in x and y only.
      t->playObj->m_position = {p.x, p.y, t->playObj->m_position.z};
      Frames(2);
    }
    Frames(12);  // held still at the end: the checks go on while the tool is held
    t->active = false;
    Frame();
  }
  // Rows across the whole picture.
  static std::vector<kiln::Vector2> Sweep(float y0, float y1) {
    std::vector<kiln::Vector2> pts;
    // From -0.5 to 0.5 this gives six rows 0.2 apart. The small margin keeps rounding from
    // dropping the last one. The ends at 0.6 lie outside the picture, whose edge is at 0.5, so
    // strokes cover it from side to side.
    for (float y = y0; y <= y1 + 1e-4f; y += 0.2f) {
      pts.push_back({-0.6f, y});
      pts.push_back({0.6f, y});
    }
    return pts;
  }
  // Counts the pixels the mask lets through, from 0 to 10000.
  static int Shown(const DrawLayer& l) {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) n += l.mask.IsIn(x, y);
    return n;
  }
  kiln::Camera* cam = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(DrawingTest, StampsNeedAMoveAndTheFirstHasNoBar) {
  struct Case { const char* name; kiln::Vector2 a, b; bool erasing; int shownMin, shownMax; };
  const float r = 25;  // toolScale 0.5 x 100 / 128 x 0.64 units at 100 pixels per unit
  // About 1963 pixels for a full circle. The limits in the table leave room for its stepped edge;
  // the bar of the third case adds 2 x 25 x 30 = 1500.
  const int disc = static_cast<int>(3.14159f * r * r);
  const Case cases[] = {
      {"one stamp: a circle only", {0, 0}, {0, 0}, false, disc - 60, disc + 60},
      {"a move of 0.005 units: no second stamp", {0, 0}, {0.005f, 0}, false, disc - 60, disc + 60},
      {"a move of 0.3 units: circle and bar", {-0.15f, 0}, {0.15f, 0}, false, disc + 2 * 25 * 30 - 100, disc + 2 * 25 * 30 + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    DrawLayer* l = Layer<DrawLayer>();
    Frame();
    // No tool is involved here, so the size is given by hand: 50 makes a radius of 25 pixels.
    l->drawSize = 50;
    l->wasDrawing = false;
    // A last position far from the picture makes the first stamp count as a move, and with
    // wasDrawing false no bar is drawn from there.
    l->lastToolPos = {9, 9};
    l->StampAt({c.a.x, c.a.y, 0});
    l->StampAt({c.b.x, c.b.y, 0});
    EXPECT_GE(Shown(*l), c.shownMin) << Shown(*l);
    EXPECT_LE(Shown(*l), c.shownMax);
  }
  // A tool of another relation rubs out with stamps 1/1.1 the size.
  DrawLayer* l = Layer<DrawLayer>([](DrawLayer& l) { l.showOnStart = true; });
  Frame();
  l->drawSize = 50;
  // Set by hand in place of a tool with another relation. The radius drops from 25 to about 22.7
  // pixels.
  l->isErasing = true;
  l->lastToolPos = {9, 9};
  EXPECT_NEAR(l->StampRadius(), r / 1.1f, 1e-3f);
  l->StampAt({0, 0, 0});
  // The layer starts fully shown, so the rubbed-out area is what is lacking from 10000, about 1623
  // pixels.
  EXPECT_NEAR(10000 - Shown(*l), 3.14159f * (r / 1.1f) * (r / 1.1f), 60) << Shown(*l);
}

TEST_F(DrawingTest, ARevealedLayerFadesInPaysOnceAndRaisesTheBarsOnce) {
  struct Case { const char* name; bool autoComplete; bool done; int coins; };
  const Case cases[] = {
      {"auto-complete: done, paid", true, true, 7},
      {"checked only: never done, never paid, the bars rise once", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    // The stat is not tied to the scene's objects, so it is set back or the second case would
    // start from 0.1.
    Vellum::StatusBarController::SetStatValue("joy", 0);
    // A step of 10 raises the stat by 0.1.
    auto* t = MakeTemplate<Vellum::Template>([](Vellum::Template& t) { t.statusIncreaseOnCorrectAction = {{10, "joy"}}; });
    DrawLayer* l = Layer<DrawLayer>([&](DrawLayer& l) {
      l.shouldCheckIfDone = true;
      l.autoComplete = c.autoComplete;
      l.coinValue = 7;
    });
    Tool* tool = MakeTool();
    Frame();
    Drag(tool, Sweep(-0.5f, 0.5f));
    // The checks keep going round the blocks, so a reward or a bar raised a second time would show
    // in the sums below.
    Frames(120);  // every block measured again and again
    EXPECT_EQ(l->isDone, c.done);
    EXPECT_EQ(rewards->coins, c.coins);
    EXPECT_EQ(rewards->exp, c.coins);
    // Both cases expect a single rise, so the bars follow the revealed picture and not the
    // completion.
    EXPECT_NEAR(Vellum::StatusBarController::GetStatValue("joy"), 0.1f, 1e-4f);
    if (c.done) {
      // A finished layer hides its own mesh and hands over to the real picture, which must be
      // active and drawn again.
      EXPECT_FALSE(l->meshRend->enabled());
      EXPECT_TRUE(l->referenceSprite->activeSelf());
      EXPECT_TRUE(l->layerSpriteRenderer->enabled());
    }
    (void)t;
  }
}

TEST_F(DrawingTest, TheDrawingTemplateSetsModesAndEndsWhenEveryLayerIsDone) {
  // Erase mode for a layer that starts revealed: rubbing it dark completes it and pays.
  auto* t = MakeTemplate<Vellum::Template40>([](Vellum::Template40& t) { t.eraseLayerToCompleteScene = true; });
  // Both layers lie at the origin, so one sweep of the tool draws this one and rubs out the other.
  DrawLayer* reveal = Layer<DrawLayer>([](DrawLayer& l) { l.shouldCheckIfDone = true; l.coinValue = 2; });
  DrawLayer* erase = Layer<DrawLayer>([](DrawLayer& l) {
    l.shouldCheckIfDone = true;
    l.showOnStart = true;
    l.coinValue = 3;
    l.toolRelation = 1;  // the tool (relation 0) rubs it out
  });
  Tool* tool = MakeTool();
  Frame();
  // The template's flag turns the layer that starts revealed to erase mode and takes it out of
  // auto-complete; the other layer keeps auto-complete.
  EXPECT_TRUE(erase->eraseLayerToComplete);
  EXPECT_FALSE(erase->autoComplete);
  EXPECT_TRUE(reveal->autoComplete);
  EXPECT_EQ(Shown(*erase), 10000);
  Drag(tool, Sweep(-0.5f, 0.5f));
  Frames(30);
  EXPECT_TRUE(erase->isDone);
  // The fade takes time, so at this moment the layer may be fading or already finished.
  EXPECT_TRUE(reveal->playingFadeAnimation || reveal->isDone) << "the picture fades in";
  Frames(90);
  EXPECT_TRUE(reveal->isDone);
  // 2 for the revealed layer and 3 for the erased one, each paid once.
  EXPECT_EQ(rewards->coins, 5);
  EXPECT_NE(t->state, Vellum::Template::STAT_ENABLED);
  EXPECT_TRUE(tool->disabled) << "tools are put away before the end";
}

TEST_F(DrawingTest, ASceneWithoutLayersEndsAtOnceAndTheNextButtonEndsAnother) {
  auto* t = MakeTemplate<Vellum::Template40>();
  Frames(2);
  EXPECT_NE(t->state, Vellum::Template::STAT_ENABLED);
  kiln::PlayerLoop::ResetAll();
  cam = MainCamera();
  // An unfinished layer keeps this second scene open, so that only the button can end it.
  Layer<DrawLayer>([](DrawLayer& l) { l.shouldCheckIfDone = true; });
  PlayObj* next = Obj("btn_next");
  auto* t2 = MakeTemplate<Vellum::Template40>();
  // One frame more than the empty scene above was given to end, so the open state is not just a
  // matter of timing.
  Frames(3);
  EXPECT_EQ(t2->state, Vellum::Template::STAT_ENABLED);
  next->OnPointerClick();
  // No frame runs after the click, so the end has to come within the click itself.
  EXPECT_NE(t2->state, Vellum::Template::STAT_ENABLED);
}

TEST_F(DrawingTest, AnEraseLayerIsDoneAt98PercentDarkAndTheErasingSceneEnds) {
  auto* t = MakeTemplate<Vellum::Template23>();
  EraseLayer* l = Layer<EraseLayer>([](EraseLayer& l) { l.coinValue = 4; });
  Tool* tool = MakeTool();
  // At this size the rows of the sweep, 20 pixels apart, overlap widely and leave no bright
  // strips.
  tool->toolScale = 1;  // 64 / 128 x 0.64 units: a radius of 32 pixels
  Frame();
  EXPECT_NEAR(l->StampRadius(), 32, 1e-3f);
  Drag(tool, Sweep(-0.5f, 0.5f));
  EXPECT_TRUE(l->isDone);
  EXPECT_GE(l->completedProgress(), 0.98f);
  EXPECT_FALSE(l->meshRend->enabled());
  // With its collider off, a finished layer can no longer be touched by the tool.
  EXPECT_FALSE(l->boxCollider->enabled());
  EXPECT_EQ(rewards->coins, 4);
  EXPECT_EQ(rewards->exp, 4);
  Frames(2);
  EXPECT_NE(t->state, Vellum::Template::STAT_ENABLED);
  EXPECT_TRUE(tool->disabled);
}

TEST_F(DrawingTest, AnActiveToolReactsToTheLayersItTouches) {
  DrawLayer* draw = Layer<DrawLayer>();
  EraseLayer* erase = Layer<EraseLayer>();
  kiln::GameObject* toolObj = kiln::GameObject::Create("tool");
  toolObj->SetActive(false);
  toolObj->AddComponent<VellumTest::RecordingSlots>();
  auto* p = toolObj->AddComponent<PlayObj>();
  auto* tool = toolObj->AddComponent<Tool>();
  toolObj->SetActive(true);
  Frame();
  auto* drawCollider = draw->GetComponent<kiln::BoxCollider2D>();
  auto* eraseCollider = erase->GetComponent<kiln::BoxCollider2D>();
  auto& calls = toolObj->GetComponent<VellumTest::RecordingSlots>()->calls;
  // Drops whatever was recorded while the object started, so calls[0] below is the first reaction
  // to a touch.
  calls.clear();
  // The trigger methods are called by hand, so the order of touches does not depend on physics.
  tool->OnTriggerEnter2D(eraseCollider);
  EXPECT_TRUE(calls.empty()) << "an inactive tool does not react";
  tool->active = true;
  tool->OnTriggerEnter2D(eraseCollider);
  tool->OnTriggerEnter2D(drawCollider);
  tool->OnTriggerExit2D(drawCollider);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "slot ON_ERASE");
  // Searched for instead of indexed, because other calls may be recorded around it.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "particle stop ON_ERASE"), calls.end());
  (void)p;
}

TEST_F(DrawingTest, GoldenLayersHalfDrawnAndHalfErased) {
  auto pic = Picture(100, 100, {250, 200, 60, 255});
  Ring(*pic, 50, 50, 30);
  kiln::SpriteRenderer* r = ShowPicture("picture", pic);
  r->gameObject()->AddComponent<PlayObj>();
  auto* drawObj = kiln::GameObject::Create("draw");
  drawObj->SetActive(false);
  auto* draw = drawObj->AddComponent<DrawLayer>();
  draw->referenceSprite.reset(r->gameObject());
  drawObj->SetActive(true);
  kiln::SpriteRenderer* r2 = ShowPicture("picture2", Picture(100, 100, {90, 170, 255, 255}));
  auto* eraseObj = kiln::GameObject::Create("erase");
  eraseObj->SetActive(false);
  auto* erase = eraseObj->AddComponent<EraseLayer>();
  erase->referenceSprite.reset(r2->gameObject());
  eraseObj->SetActive(true);
  Frame();
  draw->drawSize = 40;
  // Draw sizes are 100 and erase sizes 64 for a tool scale of 1, so 40 and 25.6 both belong to a
  // scale of 0.4.
  erase->eraseSize = 40 * 64 / 100.0f;
  // Seven rows from -0.5 to 0.4, closer together than the stamps are high, so neighbouring rows
  // merge into one area.
  for (float y = -0.5f; y <= 0.5f; y += 0.15f) {
    // Reset for each row, or a bar would join the end of the last row to the start of this one.
    // Within a row the second stamp does get its bar, which fills the left half on one layer and
    // clears the right half on the other.
    draw->wasDrawing = erase->wasDrawing = false;
    draw->lastToolPos = erase->lastToolPos = {9, 9};
    draw->StampAt({-0.5f, y, 0});
    draw->StampAt({0.0f, y, 0});
    erase->StampAt({0.0f, y, 0});
    erase->StampAt({0.5f, y, 0});
  }
  ExpectMatchesGolden(*draw->mask.shown(), "drawing_half_drawn");
  ExpectMatchesGolden(*erase->mask.shown(), "drawing_half_erased");
}

}  // namespace
}  // namespace TemplatesTest

#include "engine/audio/audio_system.h"
#include "templates/creative/drawing/tool_sounds_controller.h"

namespace TemplatesTest {
namespace {

// The tool's use sound and the layers' sounds start and stop with the strokes.
TEST_F(DrawingTest, ToolSoundsStartAndStopWithTheStrokes) {
  // The sources can play and stop without any sound hardware.
  kiln::AudioSystem::UseNullDevice();
  // One second of a steady level in one channel: 22050 samples at 22050 a second.
  auto clip = kiln::AudioClip::Create("hum", std::vector<float>(22050, 0.1f), 1, 22050);
  DrawLayer* painted = Layer<DrawLayer>([&](DrawLayer& l) { l.useSound = clip; });
  DrawLayer* other = Layer<DrawLayer>([&](DrawLayer& l) { l.useSound = clip; l.toolRelation = 3; });
  Tool* tool = MakeTool();
  auto* source = tool->gameObject()->AddComponent<kiln::AudioSource>();
  // Otherwise the source could start by itself, and isPlaying would say nothing about the
  // controller.
  source->playOnAwake = false;
  auto* sounds = tool->gameObject()->AddComponent<Vellum::ToolSoundsController>();
  sounds->useSound = clip;
  sounds->audioSource.reset(source);
  tool->playObj->m_position = {0, 0, tool->playObj->m_position.z};
  // Gives the touches between the tool and the layers time to be noticed before the sounds are
  // asked for.
  Frames(3);  // the tool lies over both layers
  ASSERT_TRUE(painted->audioSource && other->audioSource);
  kiln::PointerEventData e;
  // The three flags say which source should be playing after the step: the tool's, that of the
  // layer with the tool's relation, and that of the layer with relation 3.
  struct Step { const char* name; std::function<void()> act; bool tool, painted, other; };
  const Step steps[] = {
      {"an inactive tool plays nothing", [&] { sounds->PlayUseSound(); }, false, false, false},
      {"a drag begins: the tool and the layer it paints", [&] { tool->active = true; sounds->OnBeginDrag(e); }, true, true, false},
      {"still over the layers: a stop waits", [&] { sounds->StopUseSound(); }, true, true, false},
      {"let go: everything stops", [&] { tool->active = false; sounds->OnEndDrag(e); }, false, false, false},
  };
  // The steps share one scene and build on each other, so their order matters: the third needs the
  // sounds started by the second.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(source->isPlaying(), s.tool);
    EXPECT_EQ(painted->audioSource->isPlaying(), s.painted);
    EXPECT_EQ(other->audioSource->isPlaying(), s.other);
  }
}

}  // namespace
}  // namespace TemplatesTest

namespace TemplatesTest {
namespace {

TEST_F(DrawingTest, TheCreationPictureTakesTheLayersAndTheMarkedObjects) {
  struct Case { const char* name; const char* filter; std::vector<std::string> names; };
  const Case cases[] = {
      {"no filter: marked objects first, then the layers", "", {"picture", "sticker", "zero", "layer"}},
      {"by id: the layers first", "frame7", {"layer", "picture"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    DrawLayer* l = Layer<DrawLayer>();
    // Gives the picture an id, so it is taken without a filter and also when the filter is
    // "frame7".
    l->referenceSprite->GetComponent<PlayObj>()->drawIntoSmartByID = "frame7";
    Obj("sticker", [](PlayObj& p) { p.shouldDrawIntoSmart = true; });
    // An id of "0" counts as a mark, while "None" on the next object does not.
    Obj("zero", [](PlayObj& p) { p.drawIntoSmartByID = "0"; });
    Obj("none", [](PlayObj& p) { p.drawIntoSmartByID = "None"; });
    PlayObj* hidden = Obj("hidden", [](PlayObj& p) { p.shouldDrawIntoSmart = true; });
    auto* t = MakeTemplate<Vellum::Template40>();
    Frame();
    // An inactive object is left out even though it is marked.
    hidden->gameObject()->SetActive(false);
    // Made active whatever the layer did with it at the start, since only active objects are
    // listed.
    l->referenceSprite->SetActive(true);
    std::vector<std::string> names;
    for (kiln::GameObject* go : t->GetItemsDrawToSmartList(c.filter)) names.push_back(go->name);
    // The order is compared as well as the names. With the filter, the sticker and the "0" object
    // drop out, and the layer comes before its picture.
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace TemplatesTest
