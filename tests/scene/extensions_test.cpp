// The transform and physics extensions of scene code: turning towards a direction in 2D,
// copying a component's settings, and pushes for 2D bodies.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/extensions.h"
#include "scene/physics2d_helper.h"
#include "scene/play_obj.h"
#include "scene/rotation_extensions.h"
#include "tests/engine/core/fixture.h"

namespace VellumTest {
namespace {

using Vellum::Extensions;
using Vellum::Physics2DHelper;
using Vellum::RotationExtensions;

// Calls the static helpers on small objects built in each test and compares the resulting angles,
// colours, velocities or positions with values worked out by hand. Instant effects are read
// straight after the call, while eased turns and the drift need player loop frames to supply frame
// time. Physics state is reset on both sides of every test, so none depends on an earlier one.
class ExtensionsTest : public kiln::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    kiln::Physics2D::ResetForTests();
  }
  void TearDown() override {
    WorldTest::TearDown();
    kiln::Physics2D::ResetForTests();
  }
  // With no gravity, movement comes only from the push under test, and mass 1 makes an impulse
  // equal to the velocity change it causes.
  kiln::Rigidbody2D* Body(const char* name) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    auto* rb = go->AddComponent<kiln::Rigidbody2D>();
    rb->set_gravityScale(0);
    rb->set_mass(1);
    return rb;
  }
};

TEST_F(ExtensionsTest, LookAt2DAngles) {
  struct Case {
    kiln::Vector3 dir;
    float expectedZ;
  };
  // The transform overload gives the direction's angle plus 180, wrapped to 0..360: (1, 1) lies at
  // 45, so z is 225, and (-1, 0) lies at 180, so z comes round to 0.
  for (Case c : {Case{{1, 0, 0}, 180}, Case{{0, 1, 0}, 270}, Case{{-1, 0, 0}, 0}, Case{{0, -1, 0}, 90},
                 Case{{1, 1, 0}, 225}}) {
    kiln::Transform* t = kiln::GameObject::Create("dryer")->transform();
    RotationExtensions::LookAt2D(t, c.dir, false);
    EXPECT_NEAR(t->eulerAngles().z, c.expectedZ, 1e-3f) << c.dir.x << "," << c.dir.y;
  }
  struct ObjCase {
    kiln::Vector3 dir;
    float offset, expected;
  };
  // The PlayObj overload subtracts the offset from the direction's angle instead, with no half
  // turn: (-1, 0) is 180 less 90, so 90. Its result is signed, hence -90 for straight down rather
  // than 270.
  for (ObjCase c : {ObjCase{{0, 1, 0}, 90, 0}, ObjCase{{1, 0, 0}, 0, 0}, ObjCase{{-1, 0, 0}, 90, 90},
                    ObjCase{{0, -1, 0}, 0, -90}}) {
    auto* p = kiln::GameObject::Create("hair")->AddComponent<Vellum::PlayObj>();
    RotationExtensions::LookAt2D(p, c.dir, c.offset, false);
    EXPECT_NEAR(p->rotation2D(), c.expected, 1e-4f) << c.dir.x << "," << c.dir.y << " offset " << c.offset;
  }
}

TEST_F(ExtensionsTest, LookAt2DEasesOutByFrameTime) {
  kiln::PlayerLoop::Frame();  // one fixed frame: deltaTime 1/60
  auto* p = kiln::GameObject::Create("hair")->AddComponent<Vellum::PlayObj>();
  RotationExtensions::LookAt2D(p, {0, 1, 0}, 0, true);
  // One smoothed call covers 1.5 x deltaTime of the remaining angle: 90 x 1.5 / 60 is 2.25
  // degrees. Without the frame run above there would be no such deltaTime to scale by.
  EXPECT_NEAR(p->rotation2D(), 90 * (1.5f / 60), 1e-3f);
  kiln::Transform* t = kiln::GameObject::Create("dryer")->transform();
  RotationExtensions::LookAt2D(t, {0, 1, 0}, true);  // towards 270, a small step from 0
  float z = t->eulerAngles().z;
  // The short way from 0 to 270 runs backwards, so a small step wraps to just below 360. Small
  // steps in either direction pass; the next check rules out no turn at all.
  EXPECT_TRUE(z > 350 || (z > 0 && z < 10)) << z;
  EXPECT_NE(z, 0.0f);
}

TEST_F(ExtensionsTest, GetCopyOfCopiesWithinOneClassOnly) {
  auto* model = kiln::GameObject::Create("model")->AddComponent<kiln::SpriteRenderer>();
  model->color = {0.2f, 0.4f, 0.6f, 0.8f};
  model->flipX = true;
  model->sortingOrder = 7;
  auto* piece = kiln::GameObject::Create("piece")->AddComponent<kiln::SpriteRenderer>();
  // The return value is the target itself, now carrying the model's settings, not a new component.
  EXPECT_EQ(Extensions::GetCopyOf(piece, model), piece);
  EXPECT_EQ(piece->color, model->color);
  EXPECT_TRUE(piece->flipX);
  EXPECT_EQ(piece->sortingOrder, 7);

  // Across classes: nothing, and nothing changes.
  auto* other = kiln::GameObject::Create("other")->AddComponent<kiln::MonoBehaviour>();
  auto* untouched = kiln::GameObject::Create("u")->AddComponent<kiln::SpriteRenderer>();
  // The target's class differs from the model's here, and the source's class differs from the
  // target's in the next call; both must return null.
  EXPECT_EQ(Extensions::GetCopyOf<kiln::SpriteRenderer>(other, model), nullptr);
  EXPECT_EQ(Extensions::GetCopyOf<kiln::MonoBehaviour>(untouched, other), nullptr);
  EXPECT_EQ(untouched->color, kiln::Color::white());
  EXPECT_EQ(Extensions::GetCopyOf<kiln::SpriteRenderer>(piece, nullptr), nullptr);
  EXPECT_EQ(Extensions::GetCopyOf<kiln::SpriteRenderer>(nullptr, model), nullptr);

  kiln::GameObject* cut = kiln::GameObject::Create("cut");
  // Creates a new component on the given object and fills it from the model, leaving the model on
  // its own object.
  auto* added = Extensions::AddComponent(cut, model);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject(), cut);
  EXPECT_EQ(added->color, model->color);
  EXPECT_EQ(Extensions::AddComponent<kiln::SpriteRenderer>(nullptr, model), nullptr);
}

TEST_F(ExtensionsTest, AddForceIsAnImpulseOfOneTwentieth) {
  struct Case {
    kiln::Vector2 dir;
    float force;
    kiln::Vector2 velocity;  // mass 1: the impulse itself
  };
  // Velocity is dir x force / 20, and dir is not normalised: (0, -2) with force 5 gives -10 / 20 =
  // -0.5. It is read without running a frame, so the impulse must act at once.
  for (Case c : {Case{{1, 0}, 10, {0.5f, 0}}, Case{{0, -2}, 5, {0, -0.5f}}, Case{{1, 1}, 0, {0, 0}}}) {
    auto* rb = Body("ball");
    Physics2DHelper::AddForce(rb, c.dir, c.force);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-5f);
  }
  Physics2DHelper::AddForce(nullptr, {1, 0}, 1);  // no body: nothing
}

TEST_F(ExtensionsTest, DriftOffSlowsToAStopInAboutOneSecond) {
  auto* rb = Body("leaf");
  auto* runner = rb->gameObject()->AddComponent<kiln::MonoBehaviour>();
  kiln::PlayerLoop::Frame();
  kiln::CoroutineHandle h = runner->StartCoroutine(Physics2DHelper::DriftOff(rb, {1, 0}, 2));
  std::vector<float> xs;
  // The cap of 90 frames ends the loop even if the coroutine never finishes; the done check below
  // then fails instead of the test hanging.
  for (int i = 0; i < 90 && !h.done(); ++i) {
    kiln::PlayerLoop::Frame();
    xs.push_back(rb->position().x);
  }
  EXPECT_TRUE(h.done());
  EXPECT_NEAR(static_cast<float>(xs.size()), 60, 6) << "about one second of steps";
  // The sum of 2 x t x dt with t falling linearly from 1 to 0: about 1.
  EXPECT_NEAR(rb->position().x, 1.0f, 0.05f);
  EXPECT_NEAR(rb->position().y, 0.0f, 1e-5f);
  // Steps shrink (a frame may pass without one when the one-frame wait rounds up).
  std::vector<float> steps;
  // Frames without movement are left out, since a zero step followed by a normal one would look
  // like speeding up.
  for (size_t i = 1; i < xs.size(); ++i)
    if (xs[i] != xs[i - 1]) steps.push_back(xs[i] - xs[i - 1]);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-5f) << "slows down";
}

}  // namespace
}  // namespace VellumTest
