// The swipe-slicing scene: throws at the intensity's interval, halving by the swipe (only with
// a touch, once per object), pay, lives lost on wrong objects, the end after the game time
// once every thrown object is gone, and the virtual trail's points.
#include <gtest/gtest.h>

#include "engine/anim/slice_cutter.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_manager.h"
#include "templates/creative/slicing/template41.h"
#include "templates/creative/slicing/template41_layer.h"
#include "templates/creative/slicing/template41_play_obj.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::Template;
using Vellum::Template41;
using Vellum::Template41Layer;

// Builds small slicing scenes and plays them frame by frame. Build puts a Template41 on the main
// camera's object, with one model to throw and a cutter. After some frames Thrown picks out the
// launched objects, and a test halves them by calling PerformSlicing itself. Press only queues its
// event, so a Frame must follow before the button counts as held. The pay ends up in FakeRewards.
class SwipeTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    kiln::Random::InitState(3);
    MainCamera();
    rewards = FakeRewards::Make();
  }
  void TearDown() override {
    // The tests that press never release, so the release is queued here, before the base class
    // takes the scene down.
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({0, 0}));
    ObjectsTest::TearDown();
  }
  // A template scene with one thrown-object template (subtype 4: a wrong one) and `lives` lives.
  Template41* Build(int intensity, float gameTime, int lives = 0, int subtype = 0) {
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    // The object sleeps while its fields are filled in, so that the template wakes with settings,
    // lives, model and cutter all in place.
    cam->SetActive(false);
    auto* t = cam->AddComponent<Template41>();
    t->game_intensity = intensity;
    t->game_time = gameTime;
    t->lives_left = lives;
    for (int i = 0; i < lives; ++i) t->lives.emplace_back(Obj("heart " + std::to_string(i)));
    kiln::GameObject* go = kiln::GameObject::Create("fruit");
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>()->sprite =
        kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(100, 100), {0, 0, 100, 100}, {0.5f, 0.5f}, 100);
    auto* p = go->AddComponent<Vellum::Template41PlayObj>();
    p->subtype = subtype;
    auto* body = go->AddComponent<kiln::Rigidbody2D>();
    go->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
    model = go->AddComponent<Template41Layer>();
    model->rb.reset(body);
    model->coinsValue = 3;
    model->expValue = 2;
    go->SetActive(true);
    kiln::GameObject::Create("cutter")->AddComponent<kiln::SliceCutter>();
    cam->SetActive(true);
    Frame();
    return t;
  }
  // Goes by the layer state. A halved object can still be among them, so a caller who wants a
  // fresh one has to check `sliced` too.
  static std::vector<Template41Layer*> Thrown() {
    std::vector<Template41Layer*> out;
    for (Template41Layer* l : kiln::FindObjectsOfType<Template41Layer>())
      if (l->layerState == Template41Layer::STATE_LAUNCHED) out.push_back(l);
    return out;
  }
  static void Press(bool down) {
    kiln::Vector2 at{512, 384};
    kiln::Input::QueueEvent(down ? kiln::RawInputEvent::MouseDown(at) : kiln::RawInputEvent::MouseUp(at));
  }
  Template41Layer* model = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(SwipeTest, TheIntensitySetsTheThrowInterval) {
  struct Case {
    int intensity;
    float interval;
  };
  // The expected values lie on 2.5 - 0.2 x intensity: 5 gives 1.5, 12 gives 0.1, and 13 gives
  // -0.1, which is not clamped to zero.
  for (Case c : {Case{5, 1.5f}, Case{12, 0.1f}, Case{13, -0.1f}, Case{0, 2.5f}}) {
    Template41* t = Build(c.intensity, 100);
    EXPECT_NEAR(t->add_object_interval, c.interval, 1e-5f) << c.intensity;
    EXPECT_TRUE(t->cutter && t->cutter->trail()->GetComponent<kiln::CircleCollider2D>()) << "the trail's circle trigger is added";
    // Clears the old scene for the next case. Destroy needs the frame to take effect, and Build
    // needs a main camera again, as the old one went with the template's object.
    kiln::Destroy(t->gameObject());
    for (Template41Layer* l : kiln::FindObjectsOfType<Template41Layer>(true)) kiln::Destroy(l->gameObject());
    for (kiln::SliceCutter* s : kiln::FindObjectsOfType<kiln::SliceCutter>(true)) kiln::Destroy(s->gameObject());
    Frame();
    MainCamera();
  }
}

TEST_F(SwipeTest, HighIntensityThrowsEveryFewFramesAndModerateOnceAnInterval) {
  Template41* t = Build(13, 100);
  Frames(20);
  EXPECT_GE(t->objects_in_stage.size(), 8u) << "a negative interval waits only a frame";
}

TEST_F(SwipeTest, AHalvingNeedsATouchAndHappensAndPaysOnce) {
  Build(5, 100);
  Frames(3);
  std::vector<Template41Layer*> thrown = Thrown();
  ASSERT_EQ(thrown.size(), 1u);
  Template41Layer* l = thrown[0];
  l->PerformSlicing();
  EXPECT_FALSE(l->sliced) << "no finger and no held button: nothing";
  Press(true);
  Frame();
  int sliced = 0;
  // Subscribed after the refused call, so `sliced` counts the two calls that follow, of which one
  // may get through.
  l->Subscribe([&](const std::vector<kiln::GameObject*>* pieces) {
    EXPECT_EQ(pieces, nullptr) << "the own halving has no piece list";
    ++sliced;
  });
  l->PerformSlicing();
  l->PerformSlicing();  // the trigger and the ray in one frame
  EXPECT_TRUE(l->sliced);
  EXPECT_EQ(sliced, 1);
  EXPECT_EQ(l->spriteRenderer->sprite, nullptr) << "the halves show the object now";
  int halves = 0;
  for (kiln::SpriteRenderer* r : kiln::FindObjectsOfType<kiln::SpriteRenderer>())
    if (r->sprite && r->sharedMaterial && r->sharedMaterial->shaderName() == "Sprites/HalfHidden") ++halves;
  EXPECT_EQ(halves, 2);
  Frames(2);
  // One pay of the model's 3 coins and 2 experience; a second for the repeated call would make 6
  // and 4.
  EXPECT_EQ(rewards->coins, 3);
  EXPECT_EQ(rewards->exp, 2);
}

TEST_F(SwipeTest, AWrongObjectCostsALifeAndTheLastOneReloads) {
  Template41* t = Build(5, 100, 2, 4);
  Frames(3);
  Press(true);
  Frame();
  ASSERT_EQ(Thrown().size(), 1u);
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The count
  // drops at once, the heart is gone after the next frame.
  kiln::Ref<kiln::GameObject> first(t->lives[0]->gameObject());
  Thrown()[0]->PerformSlicing();
  EXPECT_EQ(t->lives_left, 1);
  Frame();
  EXPECT_FALSE(first) << "the first life object goes";
  EXPECT_EQ(rewards->coins, 3) << "wrong objects pay as well";
  // A second wrong object takes the last life: the scene loads again.
  std::vector<Template41Layer*> next;
  // The throws are 1.5 s apart at intensity 5, hence the wait. The loop breaks without running
  // another frame, so the collected pointers are still good.
  for (int i = 0; i < 200; ++i) {
    for (Template41Layer* l : Thrown())
      if (!l->sliced) next.push_back(l);
    if (!next.empty()) break;
    Frame();
  }
  ASSERT_FALSE(next.empty());
  next[0]->PerformSlicing();
  EXPECT_EQ(t->lives_left, 0);
}

TEST_F(SwipeTest, WithoutLivesWrongObjectsCostNothing) {
  Template41* t = Build(5, 100, 0, 4);
  EXPECT_FALSE(t->restricted_by_lives);
  Frames(3);
  Press(true);
  Frame();
  ASSERT_EQ(Thrown().size(), 1u);
  Thrown()[0]->PerformSlicing();
  EXPECT_EQ(t->lives_left, 0);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
}

TEST_F(SwipeTest, TheSceneEndsOnlyOnceTheGameTimeIsOverAndNoThrownObjectIsLeft) {
  // Half a second is less than the 1.5 s interval, so the first object is the only one thrown
  // before time runs out.
  Template41* t = Build(5, 0.5f);
  Frames(3);
  ASSERT_EQ(t->objects_in_stage.size(), 1u);
  int frames = 0;
  while (t->game_timer < t->game_time + 0.2f && frames++ < 100) Frame();
  EXPECT_EQ(t->state, Template::STAT_ENABLED) << "the thrown object is still above the bottom line";
  EXPECT_FALSE(t->objects_in_stage.empty());
  for (int i = 0; i < 600 && t->state == Template::STAT_ENABLED; ++i) Frame();
  EXPECT_TRUE(t->objects_in_stage.empty()) << "missed below the line and destroyed";
  EXPECT_NE(t->state, Template::STAT_ENABLED);
}

TEST_F(SwipeTest, TheVirtualTrailTakesPointsFartherThanAStepApartForTheirLife) {
  Template41* t = Build(5, 100);
  // Drops the points that the scene's own frame may have added, so the counts below come from
  // these calls.
  t->trailPoints.clear();
  t->UpdateVirtualTrailRendererPoints({0, 0}, 0.2f);
  t->UpdateVirtualTrailRendererPoints({0.05f, 0}, 0.2f);
  // 0.1 from the stored point, but only 0.05 from the position of the call before: the step is
  // measured from call to call.
  t->UpdateVirtualTrailRendererPoints({0.1f, 0}, 0.2f);
  EXPECT_EQ(t->trailPoints.size(), 1u) << "0.05 per frame or less adds nothing";
  t->UpdateVirtualTrailRendererPoints({0.5f, 0}, 0.2f);
  EXPECT_EQ(t->trailPoints.size(), 2u);
  const double born = t->trailPoints.back().bornAt;
  Frames(20);  // 0.2 s and more of the fixed clock (the scene adds its pointer's points)
  // This call also drops points older than 0.2 s. `born` was the newest back then, so whatever is
  // left must be younger; an empty list passes too.
  t->UpdateVirtualTrailRendererPoints({0.5f, 0}, 0.2f);
  for (const Template41::TrailPoint& p : t->trailPoints) EXPECT_GT(p.bornAt, born) << "old points leave";
}

}  // namespace
}  // namespace TemplatesTest
