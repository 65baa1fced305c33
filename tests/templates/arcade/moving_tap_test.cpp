// Tapping moving objects: spawns from the first frame, motion by angle and the removal at
// the edge it moves to, taps on correct and wrong clones, lives and the time bar's end.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/texture2d.h"
#include "scene/object_sub_type.h"
#include "scene/sprite_progress_bar.h"
#include "templates/arcade/moving_tap/template37.h"
#include "templates/arcade/moving_tap/template37_road_object.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::ObjectSubType;
using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template37;
using Vellum::Template37RoadObject;

// The fixture hangs the tested template on the main camera and keeps what the checks need: the
// recorded rewards and the heart objects. A test makes its data objects with Data, passes them to
// Build, which also runs the first frame, and then steps time with Frame and taps in world
// coordinates.
class MovingTapTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The seed goes in before anything is built, so the jittered spawn gaps repeat from run to
    // run.
    kiln::Random::InitState(3);
    MainCamera();
    rewards = FakeRewards::Make();
  }
  Template37RoadObject* Data(int subtype, int angle, float speed, kiln::Vector2 start) {
    kiln::GameObject* go = kiln::GameObject::Create("data");
    // Inactive until angle, speed, start and pay are set, so the components go live with their
    // final values.
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>()->sprite =
        kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
    go->AddComponent<PlayObj>()->subtype = subtype;
    auto* o = go->AddComponent<Template37RoadObject>();
    o->angle = angle;
    o->speed = speed;
    o->startPosition = start;
    o->coinsValue = 4;
    o->expValue = 2;
    go->SetActive(true);
    return o;
  }
  Template37* Build(std::vector<Template37RoadObject*> data, float gameTime = 30, float interval = 2, int lives = 0) {
    for (int i = 0; i < lives; ++i) {
      PlayObj* l = Obj("life " + std::to_string(i), [](PlayObj& p) { p.subtype = Template37::TYPE_LIVE; });
      hearts.push_back(l->gameObject());
    }
    Obj("btn_next");
    kiln::GameObject* barObject = kiln::GameObject::Create("bar");
    auto* bar = barObject->AddComponent<Vellum::SpriteProgressBar>();
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    // The camera is off while the template gets its fields, and comes back on only when times, bar
    // and data list are filled in. A new field belongs before that switch.
    cam->SetActive(false);
    auto* t = cam->AddComponent<Template37>();
    t->gameTime = gameTime;
    t->spawnInterval = interval;
    t->spriteProgressBar.reset(bar);
    for (auto* d : data) t->roadObjectsData.emplace_back(d);
    cam->SetActive(true);
    Frame();
    return t;
  }
  // Only queues the press; it takes effect when the caller runs a frame.
  static void Tap(kiln::Vector3 world) {
    kiln::Vector3 s = kiln::Camera::main()->WorldToScreenPoint(world);
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({s.x, s.y}));
  }
  void TapAndRelease(kiln::Vector3 world) {
    Tap(world);
    Frame();
    // Projected again, so the release hits the same world point even if the camera moved during
    // the frame of the press.
    kiln::Vector3 s = kiln::Camera::main()->WorldToScreenPoint(world);
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({s.x, s.y}));
    Frame();
  }
  int HeartsShown() const {
    int n = 0;
    for (auto* h : hearts) n += h->activeSelf();
    return n;
  }
  FakeRewards* rewards = nullptr;
  std::vector<kiln::GameObject*> hearts;
};

TEST_F(MovingTapTest, TheFirstSpawnComesAtOnceAndLaterGapsAreJittered) {
  Template37* t = Build({Data(ObjectSubType::TYPE_CORRECT_OBJECT, 45, 10, {0, 0})}, 60, 2);
  EXPECT_EQ(t->roadObjects.size(), 1u);
  float last = t->roadObjTime;
  for (int f = 0; f < 60 * 20; ++f) {
    Frame();
    // roadObjTime counts down, so a rise marks a new spawn. The frame between the two readings
    // used up time too and is added back: from 0.01 to 1.80 the gap is 1.80 - 0.01 + 0.017, about
    // 1.81 s, within 30 percent of the 2 s interval.
    if (t->roadObjTime > last) {
      float gap = t->roadObjTime - last + 1 / 60.0f;
      EXPECT_GE(gap, 1.4f - 0.02f);
      EXPECT_LE(gap, 2.6f + 0.02f);
    }
    last = t->roadObjTime;
  }
}

TEST_F(MovingTapTest, ObjectsMoveByAngleAndLeaveOnlyAtTheEdgeTheyMoveTo) {
  // Angles turn clockwise from the right, so 90 moves down and 270 up. The slanted 45 gives no
  // motion at all, which is why that object stays.
  struct Case {
    int angle;
    kiln::Vector2 step;  // units per second
    bool leaves;
  } cases[] = {{0, {2, 0}, true}, {90, {0, -2}, true}, {180, {-2, 0}, true}, {270, {0, 2}, true}, {45, {0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // Speed 20 means 2 units a second. The interval of 100 s keeps a second object out of the
    // checks.
    Template37* t = Build({Data(ObjectSubType::TYPE_CORRECT_OBJECT, c.angle, 20, {0, 0})}, 60, 100);
    Frame();
    ASSERT_EQ(t->roadObjects.size(), 1u);
    Template37RoadObject* o = t->roadObjects[0].get();
    kiln::Vector3 a = o->transform()->position();
    Frames(30);
    kiln::Vector3 b = o->transform()->position();
    // 30 frames are half a second, so half of the per-second step is expected.
    EXPECT_NEAR(b.x - a.x, c.step.x / 2, 0.02f);
    EXPECT_NEAR(b.y - a.y, c.step.y / 2, 0.02f);
    // Eight more seconds carry a moving object 16 units, well past the edge of the view.
    Frames(60 * 8);
    EXPECT_EQ(t->roadObjects.empty(), c.leaves);
    // The cases share one camera, so the old template has to go before the next Build adds
    // another.
    kiln::DestroyImmediate(t);
  }
}

TEST_F(MovingTapTest, ACorrectTapPaysAndRemovesTheObject) {
  // Angle 45 with speed 0 holds the object at (1, 1), so the tap point and the coin's start are
  // known.
  Template37* t = Build({Data(ObjectSubType::TYPE_CORRECT_OBJECT, 45, 0, {1, 1})}, 60, 100);
  Frame();
  ASSERT_EQ(t->roadObjects.size(), 1u);
  TapAndRelease({1, 1, 0});
  Frame();
  EXPECT_TRUE(t->roadObjects.empty());
  EXPECT_EQ(rewards->coins, 4);
  EXPECT_EQ(rewards->exp, 2);
  ASSERT_EQ(rewards->coinStarts.size(), 1u);
  EXPECT_NEAR(rewards->coinStarts[0].x, 1, 1e-4) << "the coin flies from where it was";
}

TEST_F(MovingTapTest, ThreeWrongTapsHideTheHeartsFromTheEndAndTheLastReloads) {
  Template37* t = Build({Data(ObjectSubType::TYPE_WRONG_OBJECT, 45, 0, {-1, 0})}, 60, 100, 3);
  Frame();
  ASSERT_EQ(t->availableLives.size(), 3u);
  // Taken before the tap, because the tap shortens availableLives.
  kiln::GameObject* last = t->availableLives.back()->gameObject();
  TapAndRelease({-1, 0, 0});
  EXPECT_EQ(HeartsShown(), 2);
  EXPECT_FALSE(last->activeSelf()) << "the end of the list goes first";
  Frame();
  EXPECT_TRUE(t->roadObjects.empty()) << "without an END or CLICK slot the wrong object is removed";
  EXPECT_EQ(rewards->coins, 0);
  // Called directly, since with the 100 s interval no second wrong object comes to be tapped.
  t->ShakeScreen();
  t->ShakeScreen();
  EXPECT_EQ(HeartsShown(), 0);
  EXPECT_TRUE(t->availableLives.empty());
  t->ShakeScreen();  // no lives left: only the shake
  EXPECT_TRUE(t->availableLives.empty());
}

TEST_F(MovingTapTest, TheTimeBarFillsAndTheEndOfTimeWins) {
  Template37* t = Build({}, 1.0f, 100);
  Frames(30);
  EXPECT_NEAR(t->spriteProgressBar->Value(), 0.5f, 0.05f);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  // With the frame run in Build this makes 71 frames, past the 60 of a one-second game.
  Frames(40);
  EXPECT_NE(t->state, Template::STAT_ENABLED) << "no data objects: nothing spawns, the time still ends it";
}

}  // namespace
}  // namespace TemplatesTest
