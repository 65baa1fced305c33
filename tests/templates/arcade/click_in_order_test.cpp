// The find-and-tap scene: free and sequence modes, decoys, a clickable that answers two
// indicators, the shared countdown and its time-out.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "scene/timer.h"
#include "templates/arcade/click_in_order/template55.h"
#include "templates/arcade/click_in_order/template55_clickable.h"
#include "tests/scene/objects/objects_fixture.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template55;
using Vellum::Template55Clickable;
using Vellum::Template55Indicator;

// One clickable to build. Its id is matched against Mark::link, and a fake one is a decoy that
// must never count.
struct Piece {
  std::string id;
  float x;
  bool fake = false;
};
// One indicator to build. In sequence mode z sets its turn, the highest first; in free mode the
// order has no effect.
struct Mark {
  std::string link;
  float z;
};

class ClickInOrderTest : public VellumTest::ObjectsTest {
 protected:
  // Clickables on the row y = 0 at their x, indicators on the row y = 2.
  Template55* Build(bool sequence, const std::vector<Piece>& pieces, const std::vector<Mark>& marks, int timer = 0) {
    kiln::PlayerLoop::ResetAll();
    // These pointers lead into the world that was just reset, so they must go before new ones are
    // added.
    clickables.clear();
    MainCamera();
    for (const Mark& m : marks)
      Obj("mark_" + m.link, [&](PlayObj& p) {
        p.m_position = {0, 2, m.z};
        p.transform()->set_position({0, 2, m.z});
        p.gameObject()->AddComponent<Template55Indicator>()->objectLink = m.link;
      });
    for (const Piece& c : pieces) {
      PlayObj* p = Obj("piece_" + c.id, [&](PlayObj& p) {
        p.m_position = {c.x, 0, 0};
        p.transform()->set_position({c.x, 0, 0});
        p.gameObject()->AddComponent<kiln::BoxCollider2D>();
        auto* k = p.gameObject()->AddComponent<Template55Clickable>();
        k->objID = c.id;
        k->fake = c.fake;
      }, true);
      // Kept in the order of `pieces`, decoys included, so a test can use the index of a piece
      // here. The template's own list differs, as it leaves decoys out.
      clickables.push_back(p->GetComponent<Template55Clickable>());
    }
    // With timer 0 no Timer is created and timerObj is not set, so only tests that pass a time may
    // read it.
    if (timer) {
      kiln::GameObject* go = kiln::GameObject::Create("timer");
      timerObj = go->AddComponent<Vellum::Timer>();
      timerObj->onTimeOut.AddListener([this] { ++timeOuts; });
    }
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // The camera is off while the template is added, so mustClickInSequence and timer are in place
    // before the template starts.
    go->SetActive(false);
    auto* t = go->AddComponent<Template55>();
    t->mustClickInSequence = sequence;
    t->timer = timer;
    go->SetActive(true);
    Frame();
    return t;
  }
  // Converts world units to pixels, at 100 pixels a unit around the centre (512, 384): x = 2 on
  // the row y = 0 becomes (712, 384).
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  // Press and release get a frame each, so the scene has handled the whole tap before the next one
  // is queued.
  void Tap(float x) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(x, 0)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x, 0)));
    Frame();
  }
  // Any state but STAT_ENABLED reads as a win, so this cannot tell a win from another end. The
  // test of late taps looks at the clickables left instead.
  static bool Won(Template55* t) { return t->state != Template::STAT_ENABLED; }
  std::vector<Template55Clickable*> clickables;
  Vellum::Timer* timerObj = nullptr;
  int timeOuts = 0;
};

TEST_F(ClickInOrderTest, TapsWinInFreeModeInAnyOrderAndNothingElseCounts) {
  struct Case { const char* name; std::vector<float> taps; bool won; };
  const Case cases[] = {
      {"three in order", {0, 2, 4}, true},
      {"three backwards", {4, 2, 0}, true},
      {"a second tap on one does not count", {0, 0, 2}, false},
      {"the decoy never counts", {0, 2, 6}, false},
      {"decoy then the rest", {6, 4, 2, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template55* t = Build(false, {{"a", 0}, {"b", 2}, {"c", 4}, {"d", 6, true}}, {{"a", 0}, {"b", 0}});
    EXPECT_EQ(t->clickables.size(), 3u);
    EXPECT_FALSE(clickables[3]->isActive);
    for (float x : c.taps) Tap(x);
    EXPECT_EQ(Won(t), c.won);
  }
  // A clickable without an indicator counts; the one with an indicator marks it.
  EXPECT_TRUE(clickables[0]->indicator->isClicked);
  // Reads the world of the last case, which no later Build has replaced; there "a" and "c" were
  // both tapped.
  EXPECT_EQ(clickables[2]->indicator.get(), nullptr);
}

TEST_F(ClickInOrderTest, SequenceModeOpensOneClickableAtATimeByIndicatorZ) {
  // openAfter is an index into the pieces, or -1 when the win leaves nothing to check. For the
  // taps {4, 2}, "c" is done and "a" opens; the tap at x 2 hits "b" out of turn, so "a", index 0,
  // stays open.
  struct Case { const char* name; std::vector<float> taps; int openAfter; bool won; };
  // Indicators: "c" at z 2, "a" at z 1, "b" at z 0: the order is c (x 4), a (x 0), b (x 2).
  const Case cases[] = {
      {"the right order wins", {4, 0, 2}, -1, true},
      {"a wrong tap does nothing", {0, 2}, 2, false},
      {"first right, then wrong", {4, 2}, 0, false},
      {"the decoy does nothing", {4, 6}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The decoy has the same id as the real "c", so matching by id alone would let it take the
    // place of the real one.
    Template55* t = Build(true, {{"a", 0}, {"b", 2}, {"c", 4}, {"c", 6, true}}, {{"c", 2}, {"a", 1}, {"b", 0}});
    for (float x : c.taps) Tap(x);
    EXPECT_EQ(Won(t), c.won);
    if (c.openAfter >= 0) {
      int open = 0;
      for (Template55Clickable* k : clickables) open += k->isActive;
      EXPECT_EQ(open, 1);
      EXPECT_EQ(t->active.get(), clickables[c.openAfter]);
    }
  }
}

TEST_F(ClickInOrderTest, AClickableLinkedToTwoIndicatorsIsTappedTwice) {
  // By falling z the turns are a, b, a. The first tap must therefore not use "a" up: it closes
  // while "b" has its turn and opens again for the third.
  Template55* t = Build(true, {{"a", 0}, {"b", 2}}, {{"a", 2}, {"b", 1}, {"a", 0}});
  Tap(0);
  EXPECT_EQ(t->clickables.size(), 2u);  // still listed: its second indicator is open
  EXPECT_EQ(t->active.get(), clickables[1]);
  Tap(2);
  EXPECT_EQ(t->active.get(), clickables[0]);
  EXPECT_FALSE(Won(t));
  Tap(0);
  EXPECT_TRUE(Won(t));
  for (Template55Indicator* i : kiln::FindObjectsOfType<Template55Indicator>()) EXPECT_TRUE(i->isClicked);
}

TEST_F(ClickInOrderTest, AnIndicatorWithoutAClickableEndsTheSequenceAsAWin) {
  // "zz" matches no clickable and has the lower z, so the gap is reached after a real tap. Without
  // this rule the scene would wait for a tap that cannot come.
  Template55* t = Build(true, {{"a", 0}}, {{"a", 1}, {"zz", 0}});
  Tap(0);
  EXPECT_TRUE(Won(t));
}

TEST_F(ClickInOrderTest, TheCountdownStartsWithTheTimerAndStopsAtTheWin) {
  Template55* t = Build(false, {{"a", 0}}, {}, 3);
  ASSERT_EQ(t->timerObj.get(), timerObj);
  // Build has already run a frame, yet the full 3 seconds remain: that frame starts the countdown
  // without taking from it.
  EXPECT_FLOAT_EQ(timerObj->currentTime, 3);
  Tap(0);
  EXPECT_TRUE(Won(t));
  EXPECT_EQ(t->timerObj.get(), nullptr);
  // The template drops its reference at the win; one more frame is allowed for the timer object
  // itself to go.
  Frame();
  EXPECT_TRUE(kiln::FindObjectsOfType<Vellum::Timer>().empty());
  EXPECT_EQ(timeOuts, 0);
}

TEST_F(ClickInOrderTest, TheTimeOutComesFirstWhenTheTapsAreLate) {
  Template55* t = Build(false, {{"a", 0}, {"b", 2}}, {}, 1);
  Tap(0);
  // 150 frames are 2.5 seconds against a timer of 1, so the count of one also shows that the
  // time-out is not repeated.
  Frames(150);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(t->clickables.size(), 1u);  // not won: one clickable is left
}

TEST_F(ClickInOrderTest, WithoutATimerTheSharedTimerMovesOutOfView) {
  kiln::PlayerLoop::ResetAll();
  MainCamera();
  // Made by hand because Build creates no Timer for time 0. At 100 pixels a unit the view reaches
  // about 3.84 units above its centre, so y = 25 is far outside it.
  auto* timer = kiln::GameObject::Create("timer")->AddComponent<Vellum::Timer>();
  kiln::Camera::main()->gameObject()->AddComponent<Template55>();
  Frame();
  EXPECT_FLOAT_EQ(timer->transform()->position().y, 25);
  EXPECT_FLOAT_EQ(timer->currentTime, 0);
}

}  // namespace
}  // namespace TemplatesTest
