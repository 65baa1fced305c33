// The tap-all scene: the end by taps or by the countdown, the reactions and pay of tapped
// objects, and the tool that clicks what it passes over.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "scene/clickable.h"
#include "scene/object_sub_type.h"
#include "templates/creative/tap/template21.h"
#include "templates/creative/tap/template21_object.h"
#include "templates/creative/tap/template21_tool.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template21;
using Vellum::Template21Object;
using Vellum::Template21Tool;

// Plays the tap-all scene with clickables and, in some tests, a tool. Objects to be tapped are
// built before the template's first frame, because a scene without clickables ends on that frame.
// Tap turns world places into queued mouse events; the tool is driven by calling OnDrag directly.
// Reactions are read from an object's RecordingSlots and pay from FakeRewards. Where the tested
// objects would be the last ones to tap, an untouched `keep` clickable holds the scene open.
class TapTemplateTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera();
    rewards = FakeRewards::Make();
  }
  Template21* MakeTemplate(bool autoEnd = false, float timer = 4) {
    kiln::GameObject* go = cam->gameObject();
    // Inactive until autoEnd and the timer are set, so that the template wakes with them.
    go->SetActive(false);
    auto* t = go->AddComponent<Template21>();
    t->autoEnd = autoEnd;
    t->currentTimer = timer;
    go->SetActive(true);
    return t;
  }
  // 100 pixels a unit around (512, 384), matching the fixture's camera: (1, 0) becomes (612, 384).
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  void Tap(float x, float y) {
    // Press and release get a frame each, so one tap takes two frames off a running countdown.
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(x, y)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x, y)));
    Frame();
  }
  // A tappable object at (x, 0) with a unit box.
  static PlayObj* TapObj(const std::string& name, float x, int subtype, int coins = 0, int exp = 0) {
    return Obj(name, [&](PlayObj& p) {
      p.subtype = subtype;
      // The object copies m_position to its transform, so both start out equal.
      p.m_position = {x, 0, 0};
      p.transform()->set_position({x, 0, 0});
      p.gameObject()->AddComponent<kiln::BoxCollider2D>();
      auto* o = p.gameObject()->AddComponent<Template21Object>();
      o->coinsValue = coins;
      o->expValue = exp;
    }, true);
  }
  static std::vector<std::string>& Calls(PlayObj* p) { return p->GetComponent<VellumTest::RecordingSlots>()->calls; }
  // Matches a whole entry of the record, which is not cleared here; neither order nor count is
  // tested.
  static bool Has(PlayObj* p, const std::string& call) {
    auto& c = Calls(p);
    return std::find(c.begin(), c.end(), call) != c.end();
  }
  kiln::Camera* cam = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(TapTemplateTest, TheSceneEndsWhenEveryClickableIsTappedOrTheCountdownRunsOut) {
  struct Case { const char* name; int clickables; int taps; bool autoEnd; float timer; int frames; bool ended; };
  // The 0.1 s timer is long over after 60 frames, yet without autoEnd it ends nothing. With
  // autoEnd, 0.5 s runs out within 40 frames and 2 s outlasts 60.
  const Case cases[] = {
      {"no clickable: ends on the first frame", 0, 0, false, 4, 1, true},
      {"one of two tapped: plays on", 2, 1, false, 4, 30, false},
      {"both tapped: won", 2, 2, false, 4, 2, true},
      {"no countdown without autoEnd", 1, 0, false, 0.1f, 60, false},
      {"countdown out with objects left", 1, 0, true, 0.5f, 40, true},
      {"countdown not yet out", 1, 0, true, 2, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the objects of the last case away, the camera with them, so `cam` is set anew before
    // MakeTemplate uses it.
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    for (int i = 0; i < c.clickables; ++i)
      Obj("c" + std::to_string(i), [&](PlayObj& p) {
        p.m_position = {i * 2.f, 0, 0};
        p.transform()->set_position({i * 2.f, 0, 0});
        p.gameObject()->AddComponent<Vellum::Clickable>();
      });
    Template21* t = MakeTemplate(c.autoEnd, c.timer);
    Frame();
    for (int i = 0; i < c.taps; ++i) Tap(i * 2.f, 0);
    Frames(c.frames);
    EXPECT_EQ(t->state != Template::STAT_ENABLED, c.ended) << t->state;
  }
}

TEST_F(TapTemplateTest, AnAutoEndTimerOfZeroRunsFourSeconds) {
  Template21* t = MakeTemplate();
  // Asking for a timer turns autoEnd on; 0 means the default 4 s, while 2.5 is taken as it is and
  // replaces the first.
  t->AddAutoEndTimer(0);
  EXPECT_TRUE(t->autoEnd);
  EXPECT_FLOAT_EQ(t->currentTimer, 4);
  t->AddAutoEndTimer(2.5f);
  EXPECT_FLOAT_EQ(t->currentTimer, 2.5f);
}

TEST_F(TapTemplateTest, ATapReactsBySubtypePaysOnceAndClosesTheObject) {
  struct Case { const char* name; int subtype; const char* reaction; };
  const Case cases[] = {
      {"correct", Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, "slot CORRECT"},
      {"wrong pays as well", Vellum::ObjectSubType::TYPE_WRONG_OBJECT, "slot WRONG"},
      {"other subtype: no reaction", Vellum::ObjectSubType::TYPE_GAME_OBJECT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    Obj("keep", [](PlayObj& p) { p.gameObject()->AddComponent<Vellum::Clickable>(); });  // the scene goes on
    PlayObj* p = TapObj("obj", 1, c.subtype, 3, 5);
    MakeTemplate();
    Frame();
    Tap(1, 0);
    EXPECT_TRUE(Has(p, "slot CLICK"));
    if (c.reaction) EXPECT_TRUE(Has(p, c.reaction));
    // The reaction that must be absent: CORRECT for the wrong object, WRONG for the other two.
    EXPECT_FALSE(Has(p, c.subtype == Vellum::ObjectSubType::TYPE_WRONG_OBJECT ? "slot CORRECT" : "slot WRONG"));
    auto* o = p->GetComponent<Template21Object>();
    EXPECT_TRUE(o->isCompleted());
    EXPECT_FALSE(o->_collider->enabled());
    EXPECT_EQ(rewards->coins, 3);
    EXPECT_EQ(rewards->exp, 5);
    ASSERT_EQ(rewards->coinStarts.size(), 1u);
    EXPECT_FLOAT_EQ(rewards->coinStarts[0].x, 1);
    Tap(1, 0);  // the collider is off: no second pay
    EXPECT_EQ(rewards->coins, 3);
  }
}

// Puts a Template21Tool into the scene. While it is there the objects refuse taps and are clicked
// by its drags or its contact instead.
class TapToolTest : public TapTemplateTest {
 protected:
  Template21Tool* MakeTool(float toolScale) {
    PlayObj* p = Obj("tool", [&](PlayObj& p) {
      // Starts at x = -3, clear of the objects at 1 and beyond.
      p.m_position = {-3, 0, 0};
      p.transform()->set_position({-3, 0, 0});
      p.gameObject()->AddComponent<Template21Tool>()->toolScale = toolScale;
    });
    return p->GetComponent<Template21Tool>();
  }
  // One drag movement to world x (the working point is the tool's position: areaOffset 0).
  void DragTo(Template21Tool* tool, float x) {
    kiln::PointerEventData e;
    e.position = Screen(x, 0);
    tool->OnDrag(e);
    Frame();  // the object applies the moved position to its transform
  }
};

TEST_F(TapToolTest, TheToolClicksOneObjectPerMovementAndTapsNoLonger) {
  Obj("keep", [](PlayObj& p) { p.gameObject()->AddComponent<Vellum::Clickable>(); });
  // Unit boxes at 1 and 1.2 both cover the tool's x of 1.1, so one movement could reach both. Pays
  // of 1 and 10 tell which was clicked: 1 after the first drag, 11 after the second.
  PlayObj* a = TapObj("a", 1, Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, 1);
  PlayObj* b = TapObj("b", 1.2f, Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, 10);
  Template21Tool* tool = MakeTool(1);
  MakeTemplate();
  Frame();
  EXPECT_FALSE(a->inputAllowed);
  EXPECT_FALSE(a->GetComponent<Template21Object>()->interactable);
  Tap(1, 0);  // taps do not reach the objects while a tool is in the scene
  EXPECT_EQ(rewards->coins, 0);
  tool->transform()->set_position({1.1f, 0, 0});
  DragTo(tool, 1.1f);
  EXPECT_EQ(rewards->coins, 1);  // the first in the list only
  DragTo(tool, 1.1f);
  EXPECT_EQ(rewards->coins, 11);
  DragTo(tool, 1.1f);
  EXPECT_EQ(rewards->coins, 11);
  EXPECT_TRUE(tool->clickables.empty());
  EXPECT_TRUE(b->GetComponent<Template21Object>()->isCompleted());
}

TEST_F(TapToolTest, AnObjectClickedByContactIsNotClickedAgainByADrag) {
  Obj("keep", [](PlayObj& p) { p.gameObject()->AddComponent<Vellum::Clickable>(); });
  PlayObj* a = TapObj("a", 1, Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, 4);
  Template21Tool* tool = MakeTool(1);
  MakeTemplate();
  Frame();
  // `keep` has a Clickable but no Template21Object, so the tool lists `a` alone.
  ASSERT_EQ(tool->clickables.size(), 1u);
  // Stands in for the physics contact: the collider's object carries the tool, which is what makes
  // the contact a click. The pay of 4 comes at once.
  a->GetComponent<Template21Object>()->OnTriggerEnter2D(tool->gameObject()->AddComponent<kiln::BoxCollider2D>());
  EXPECT_EQ(rewards->coins, 4);
  tool->transform()->set_position({1, 0, 0});
  // The tool now lies on `a`, but a completed object is dropped from the list unpaid; a second
  // click would make 8.
  DragTo(tool, 1);
  EXPECT_EQ(rewards->coins, 4);
  EXPECT_TRUE(tool->clickables.empty());
  // A body without the tool clicks nothing.
  PlayObj* other = Obj("other");
  PlayObj* c = TapObj("c", 3, Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, 1);
  c->GetComponent<Template21Object>()->OnTriggerEnter2D(other->gameObject()->AddComponent<kiln::BoxCollider2D>());
  EXPECT_FALSE(c->GetComponent<Template21Object>()->isCompleted());
}

}  // namespace
}  // namespace TemplatesTest
