// Timed dragging: the draw of objects in cycles without repeats (seeded), drops judged by their
// distance to the target, the next object at once after a drop, the pick-up wait running out,
// presses on non-draggable objects, the time-out win, and no objects or touches after the win,
// while paused or without data objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/texture2d.h"
#include "scene/target.h"
#include "templates/arcade/timed_drag/template47.h"
#include "templates/arcade/timed_drag/template47_draggable.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template47;
using Vellum::Template47Draggable;

// Plays timed dragging from scenes that Build makes anew, often several times in one test. Build
// pairs every data object with a target showing the same sprite, puts a Template47 on the camera
// and runs the first frame; the second frame brings the first clone. DragTo then feeds pointer
// events through the input queue, and the tests read the clones, the timer and the fake rewards.
// Because sixty frames make a second, the frame counts are chosen to fall just after or between
// the spawn time of 2 s, the pick-up wait of 1.5 s and the game time.
std::shared_ptr<kiln::Sprite> Solid(int w, int h) {
  auto tex = std::make_shared<kiln::Texture2D>(w, h);
  tex->SetPixels(std::vector<kiln::Color>(static_cast<size_t>(w * h), kiln::Color::white()));
  tex->Apply();
  return kiln::Sprite::Create(tex, {0, 0, float(w), float(h)});
}

class TimedDragTest : public VellumTest::ObjectsTest {
 protected:
  // Data objects A, B, C at (-3 | 0 | 3, -2), their targets at (-3 | 0 | 3, 2).
  Template47* Build(int kinds = 3, bool draggable = true, float gameTime = 30, uint32_t seed = 9) {
    // Clears what an earlier Build left, so pointers to its objects must not be used after this
    // call.
    kiln::PlayerLoop::ResetAll();
    // Seeded on every Build, so the same seed gives the same order of objects.
    kiln::Random::InitState(seed);
    MainCamera();
    rewards = FakeRewards::Make();
    data.clear();
    for (int i = 0; i < kinds; ++i) {
      float x = -3 + 3.f * i;
      // A new texture for every kind, shared by the object and its target: a draggable finds its
      // target by the picture, so A can match target0 alone.
      auto sprite = Solid(60, 60);
      Obj("target" + std::to_string(i), [&](PlayObj& p) {
        p.transform()->set_position({x, 2, 0});
        p.GetComponent<kiln::SpriteRenderer>()->sprite = sprite;
        p.gameObject()->AddComponent<Vellum::Target>();
      });
      kiln::GameObject* go = kiln::GameObject::Create(std::string(1, char('A' + i)));
      // Inactive until draggable and the reward values are set, so the object does not wake with
      // defaults.
      go->SetActive(false);
      go->transform()->set_position({x, -2, 0});
      go->AddComponent<kiln::SpriteRenderer>()->sprite = sprite;
      go->AddComponent<PlayObj>();
      auto* d = go->AddComponent<Template47Draggable>();
      d->coinsValue = 3;
      d->expValue = 1;
      d->draggable = draggable;
      data.push_back(d);
    }
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    go->SetActive(false);
    auto* t = go->AddComponent<Template47>();
    t->gameTime = gameTime;
    t->spawnTime = 2;
    t->disappearTime = 1.5f;
    for (Template47Draggable* d : data) t->draggables.emplace_back(d);
    go->SetActive(true);
    // This is the template's first frame. Tests that need an object on the screen run one more.
    Frame();
    return t;
  }
  // World units to screen pixels, with the origin at (512, 384) and 100 pixels to a unit: (3, 2)
  // becomes (812, 584).
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  // Drags the object so that it is released at (x1, y1): the drag begins one threshold step
  // to the right of the press, and the object keeps that offset to the pointer.
  void DragTo(Template47Draggable* d, float x1, float y1) {
    kiln::Vector3 p = d->transform()->position();
    // One pixel more than the event system's threshold, turned into units; a shorter move would
    // not begin a drag.
    const float step = float(kiln::EventSystem::pixelDragThreshold() + 1) / 100;
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(p.x, p.y)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove(Screen(p.x + step, p.y)));
    Frame();
    for (int i = 1; i <= 4; ++i) {
      float f = i / 4.f;
      // Covers the way in four equal moves, so a lift from y = -2 to y = 2 goes up one unit a
      // frame. The step stays added to x, because the object trails the pointer by that much.
      kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove(Screen(p.x + step + (x1 - p.x) * f, p.y + (y1 - p.y) * f)));
      Frame();
    }
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x1 + step, y1)));
    Frame();
  }
  std::string Kind(Template47Draggable* clone) const {
    // A clone's name begins with the letter of its data object. An empty reference gives an empty
    // string.
    return clone ? clone->gameObject()->name.substr(0, 1) : "";
  }
  std::vector<Template47Draggable*> data;
  FakeRewards* rewards = nullptr;
};

TEST_F(TimedDragTest, ObjectsComeInCyclesWithoutRepeatsAndRepeatWithTheSeed) {
  auto shown = [&](uint32_t seed) {
    Template47* t = Build(3, true, 30, seed);
    // Objects come at about 0, 2, 4 and 6 s, and 370 frames reach a little past the sixth second,
    // which makes four.
    Frames(2 * 60 * 3 + 10);  // the first on the second frame, then one every 2 s
    std::vector<std::string> kinds;
    for (const auto& c : t->clones) kinds.push_back(Kind(c.get()));
    return kinds;
  };
  std::vector<std::string> a = shown(4);
  ASSERT_EQ(a.size(), 4u);
  // The first three form one full cycle, compared as a set because their order is random; the
  // fourth already belongs to the next cycle.
  EXPECT_EQ(std::set<std::string>(a.begin(), a.begin() + 3), (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(a, shown(4));
  bool other = false;
  // Two seeds may draw the same order by chance, so several are tried until one differs. Seed 4 is
  // among them and merely matches.
  for (uint32_t s = 1; s < 8 && !other; ++s) other = shown(s) != a;
  EXPECT_TRUE(other) << "the order is drawn";
}

// The limit lies at one unit and is itself a miss: 0.99 pays, 1.0 does not.
TEST_F(TimedDragTest, ADropIsJudgedByItsDistanceToTheTarget) {
  struct Case { const char* name; float dx; bool correct; };
  const Case cases[] = {
      {"on the target", 0, true},
      {"0.99 units off", 0.99f, true},
      {"1 unit off", 1.0f, false},
      {"far away", 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template47* t = Build();
    Frame();
    ASSERT_EQ(t->clones.size(), 1u);
    Template47Draggable* d = t->clones[0].get();
    kiln::Vector3 target = d->myTarget->transform()->position();
    // Half a second, well inside the 1.5 s wait, so the object can still be picked up.
    Frames(30);
    DragTo(d, target.x + c.dx, target.y);
    EXPECT_EQ(rewards->coins, c.correct ? 3 : 0);
    EXPECT_EQ(rewards->exp, c.correct ? 1 : 0);
    // Holds for hits and misses alike: an object gets one drop, and its collider goes off with it.
    EXPECT_TRUE(d->finished);
    EXPECT_FALSE(d->polygonCollider2D->enabled());
    EXPECT_EQ(t->clones.size(), 2u) << "the next object comes at once";
    // The timer counts down from the spawn time of 2; 0.05 allows for about three frames run since
    // the drop.
    EXPECT_NEAR(t->currentTime, 2, 0.05f) << "and the spawn timer starts again";
  }
}

TEST_F(TimedDragTest, AnObjectNotPickedUpInTimeCanNoLongerBeGrabbed) {
  Template47* t = Build();
  Frame();
  Template47Draggable* d = t->clones[0].get();
  // 95 frames are about 1.58 s: past the pick-up wait of 1.5 s, but before the next object is due
  // at 2 s.
  Frames(95);  // 1.5 s and a little
  EXPECT_TRUE(d->finished);
  EXPECT_FALSE(d->polygonCollider2D->enabled());
  EXPECT_EQ(t->clones.size(), 1u) << "no object brought for it";
  // Together with the 95 frames this makes about 2.08 s, just past the spawn time.
  Frames(30);
  EXPECT_EQ(t->clones.size(), 2u) << "the next one still comes on the timer";
}

TEST_F(TimedDragTest, EveryPressOnANonDraggableObjectPays) {
  Template47* t = Build(3, false);
  Frame();
  Template47Draggable* d = t->clones[0].get();
  kiln::Vector3 p = d->transform()->position();
  for (int i = 0; i < 3; ++i) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(p.x, p.y)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(p.x, p.y)));
    Frame();
  }
  // Three presses at 3 coins and 1 experience each; the object is not finished by being paid for.
  EXPECT_EQ(rewards->coins, 9);
  EXPECT_EQ(rewards->exp, 3);
}

TEST_F(TimedDragTest, TheTimeRunningOutWinsAndNothingComesAfter) {
  Template47* t = Build(3, true, 3);
  Frames(3 * 60 + 5);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  size_t shown = t->clones.size();
  // In a game of 3 s the objects come at about 0 and 2 s; the one due at 4 s falls after the end.
  EXPECT_EQ(shown, 2u);
  Frames(5 * 60);
  EXPECT_EQ(t->clones.size(), shown) << "no objects after the win";
}

TEST_F(TimedDragTest, NothingComesAndNothingIsTakenWhilePaused) {
  Template47* t = Build();
  Frame();
  Template47Draggable* d = t->clones[0].get();
  t->state = Template::STAT_PAUSED;
  // Five seconds would be enough for two more objects if the spawn timer ran on.
  Frames(5 * 60);
  EXPECT_EQ(t->clones.size(), 1u);
  kiln::Vector3 target = d->myTarget->transform()->position();
  // Dropped right on its target, which would pay 3 coins if the game were running.
  DragTo(d, target.x, target.y);
  EXPECT_EQ(rewards->coins, 0);
  EXPECT_EQ(t->clones.size(), 1u);
  t->state = Template::STAT_ENABLED;
  // A little over one whole spawn time, so the next object comes however much of the timer was
  // left at the pause.
  Frames(2 * 60 + 5);
  EXPECT_EQ(t->clones.size(), 2u);
}

TEST_F(TimedDragTest, WithoutDataObjectsNothingIsShownAndTheTimeStillEnds) {
  // With no kinds the list to draw from is empty, and the game has to run out its 2 s without
  // drawing.
  Template47* t = Build(0, true, 2);
  Frames(2 * 60 + 5);
  EXPECT_TRUE(t->clones.empty());
  EXPECT_NE(t->state, Template::STAT_ENABLED);
}

}  // namespace
}  // namespace TemplatesTest

namespace TemplatesTest {
namespace {

// The target is the one showing the same picture: the same sprite, or another sprite over the
// same rectangle of the same texture (each scene reference and clone may hold its own).
TEST_F(TimedDragTest, AnObjectFindsTheTargetThatShowsItsPicture) {
  struct Case { const char* name; bool sameTexture, sameRect; bool found; };
  const Case cases[] = {
      {"another sprite of the same texture and rectangle", true, true, true},
      {"another rectangle of the texture", true, false, false},
      {"another texture", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    MainCamera();
    auto tex = std::make_shared<kiln::Texture2D>(64, 64);
    auto mine = kiln::Sprite::Create(tex, {0, 0, 32, 32});
    // The sprite objects differ in every case, so the match must come from texture and rectangle
    // together; equal rectangle numbers on another texture are no match.
    auto theirs = kiln::Sprite::Create(c.sameTexture ? tex : std::make_shared<kiln::Texture2D>(64, 64),
                                       c.sameRect ? kiln::Rect{0, 0, 32, 32} : kiln::Rect{32, 32, 32, 32});
    // The target exists before the piece, which looks for it when it is set up.
    Obj("target", [&](PlayObj& p) {
      p.GetComponent<kiln::SpriteRenderer>()->sprite = theirs;
      p.gameObject()->AddComponent<Vellum::Target>();
    });
    PlayObj* p = Obj("piece", [&](PlayObj& p) {
      p.GetComponent<kiln::SpriteRenderer>()->sprite = mine;
      p.gameObject()->AddComponent<Template47Draggable>();
    });
    EXPECT_EQ(p->GetComponent<Template47Draggable>()->myTarget.get() != nullptr, c.found);
  }
}

}  // namespace
}  // namespace TemplatesTest
