// Frames of the animation kinds at given progress values, the path matrix and the damped
// cosine; the custom masked slides.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/custom_animation.h"
#include "effects/matrix3x3.h"
#include "effects/transform_animations.h"
#include "effects/visibility_animations.h"
#include "effects_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_mask.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::AnimationData;
using ScriptedAnimations::MathHelper;
using ScriptedAnimations::Matrix3x3;
using P = AnimationData::Property;

// Pins the composition order: each call acts on the result of the calls before it, translation
// included. Translate(3, 4) then a quarter turn carries the offset round to (-4, 3), while turning
// first leaves (3, 4) as given. Likewise Translate(1, 1) then Scale(2, 3) ends at (2, 3), but
// scaling first leaves (1, 1).
TEST(Matrix3x3, OperationsTakeEffectInCallOrder) {
  const float half = kiln::Mathf::PI / 2;
  struct Case {
    std::function<void(Matrix3x3&)> ops;
    float tx, ty;
  };
  const Case cases[] = {
      {[&](Matrix3x3& m) { m.Translate(3, 4); m.Rotate(half); }, -4, 3},
      {[&](Matrix3x3& m) { m.Rotate(half); m.Translate(3, 4); }, 3, 4},
      {[](Matrix3x3& m) { m.Scale(2, 3); m.Translate(1, 1); }, 1, 1},
      {[](Matrix3x3& m) { m.Translate(1, 1); m.Scale(2, 3); }, 2, 3},
  };
  for (const Case& c : cases) {
    Matrix3x3 m;
    m.Reset();
    c.ops(m);
    // The tolerance is needed because PI / 2 as a float is not an exact quarter turn, so its
    // cosine leaves a small residue in the products.
    EXPECT_NEAR(m.tx(), c.tx, 1e-5);
    EXPECT_NEAR(m.ty(), c.ty, 1e-5);
  }
  Matrix3x3 id;
  id.Reset();
  EXPECT_EQ(id.ToString(), "[[1 0 0 ][0 1 0 ][0 0 1 ]]");
  EXPECT_FLOAT_EQ(MathHelper::CosDecreasing(0, 4.5f, 1, 0, 0), 1);
  EXPECT_NEAR(MathHelper::CosDecreasing(1, 4.5f, 1, 0, 0), 0, 1e-6);
}

// Plays a single frame of a kind at a chosen progress, without running the player loop or a
// controller, so a test can compare that frame with worked values.
class KindFrames : public EffectsTest {
 protected:
  // The kind on an object with a 1 x 1 sprite at (0, 0), its cycle set to progress c.
  std::shared_ptr<ScriptedAnimation> At(std::shared_ptr<AnimationSettings> s, float c) {
    // Built on the first call and then shared by the kinds a test tries in turn, so a component
    // that one of them adds stays on the object for the rest of that test. gtest makes a new
    // fixture for each test, so the pointer starts null again.
    if (!go_) {
      go_ = kiln::GameObject::Create("o");
      go_->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
    }
    auto a = Kind(std::move(s));
    a->Init(go_->transform(), go_->GetComponent<kiln::SpriteRenderer>());
    a->StartPlayback(true);
    // Written after StartPlayback so that nothing the start sets can replace it. The frame is then
    // played with a zero time step, which keeps the progress at c instead of moving past it.
    a->progress().m_completed = c;
    a->PlayCurrentFrame(0);
    return a;
  }
  kiln::GameObject* go_ = nullptr;
};

TEST_F(KindFrames, TransformKinds) {
  struct Case {
    const char* name;
    std::shared_ptr<AnimationSettings> settings;
    float c;
    P property;
    kiln::Vector3 expected;  // for rotation and alpha: x
  };
  const kiln::Vector2 z;
  // Some expected values can be worked by hand. "rotate circle" is half way round a circle whose
  // centre lies at direction (1, 0), so it stands opposite its start, at (2, 0). "scale cube"
  // follows the cube of the progress: -1 * 0.5^3 = -0.125. In the jump crouch the 1-unit sprite
  // loses 0.2 of its height about its centre, which would lift its bottom edge by 0.1; lowering
  // the position by 0.1 keeps that edge where it was.
  const Case cases[] = {
      {"pulsate out", Settings("_pulsate", 0.2f, 3, 0, false, true, {0.1f, 0.1f}), 1, P::SCALE, {0.06f, 0.06f, 0}},
      {"bounce start", Settings("bounce", 5, 50, 1, false, false, {0.5f, 0.5f}, {1, 2}), 0, P::POSITION, {1, 2, 0}},
      {"bounce end", Settings("bounce", 5, 50, 1, false, false, {0.5f, 0.5f}, {1, 2}), 1, P::POSITION, {0, 0, 0}},
      {"rotate clockwise", Settings("rotate", 5, 100, 1), 1, P::ROTATION, {-360, 0, 0}},
      {"rotate still", Settings("rotate", 5, 100, 1), 0.5f, P::POSITION, {0, 0, 0}},
      {"rotate circle", Settings("rotate", 5, 100, 1, false, false, z, {1, 0}), 0.5f, P::POSITION, {2, 0, 0}},
      {"scale cube", Settings("scale", 5, 50, 1, false, false, {-1, -1}), 0.5f, P::SCALE, {-0.125f, -0.125f, 0}},
      {"scale gone", Settings("scale", 5, 50, 1, false, false, {-1, -1}), 0.999f, P::ALPHA, {0, 0, 0}},
      {"scale kept", Settings("scale", 5, 50, 1, false, false, {-1, -1}), 0.99f, P::ALPHA, {1, 0, 0}},
      {"swing left", Settings("swing", 5, 50, 1), 0, P::ROTATION, {-90, 0, 0}},
      {"swing right", Settings("swing", 5, 50, 1), 1, P::ROTATION, {90, 0, 0}},
      {"wave", Settings("wave", 5, 50, 1, false, false, z, {0, 1}), 1.0f / 12, P::POSITION, {0, 1, 0}},
      {"wave negative", Settings("wave", 5, -50, 1, false, false, z, {0, 1}), 1.0f / 12, P::POSITION, {0, 1, 0}},
      {"slide straight", Settings("slide_curved", 5, 50, 1, false, false, z, {4, 0}), 0.5f, P::POSITION, {2, 0, 0}},
      {"slide bulge", Settings("slide_curved", 5, 20, 1, false, false, z, {4, 0}), 0.5f, P::POSITION, {2, 5, 0}},
      {"jump crouch", Settings("jump", 5, 50, 1, false, false, z, {0, 10}), 0.4f, P::SCALE, {0, -0.2f, 0}},
      {"jump lowered", Settings("jump", 5, 50, 1, false, false, z, {0, 10}), 0.4f, P::POSITION, {0, -0.1f, 0}},
      {"jump up", Settings("jump", 5, 50, 1, false, false, z, {0, 10}), 1, P::POSITION, {0, 10, 0}},
      {"random fly first hop", Settings("random_fly", 5, 50, 1, false, false, z, {1, 1}), 1, P::POSITION, {1, 1, 0}},
      {"random fly no turn", Settings("random_fly", 5, 50, 1, false, false, z, {1, 1}), 0.5f, P::ROTATION, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto a = At(c.settings, c.c);
    const AnimationData& f = a->progress();
    // Checked first because several cases expect zero, which a property the kind never wrote could
    // also read as; "rotate still" and "random fly no turn" would then prove nothing.
    ASSERT_TRUE(f.PropertyIsAffected(c.property)) << c.name;
    switch (c.property) {
      case P::ROTATION: EXPECT_NEAR(f.rotation(), c.expected.x, 1e-3) << c.name; break;
      case P::ALPHA: EXPECT_NEAR(f.alpha(), c.expected.x, 1e-5) << c.name; break;
      case P::POSITION:
        EXPECT_NEAR(f.position().x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(f.position().y, c.expected.y, 1e-4) << c.name;
        break;
      // SCALE is the one property in the table that reaches this branch. A case with FRAME or MASK
      // would land here too and be compared with the scale, so it needs its own branch.
      default:
        EXPECT_NEAR(f.scale().x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(f.scale().y, c.expected.y, 1e-4) << c.name;
    }
  }
}

TEST_F(KindFrames, VisibilityKinds) {
  struct Case {
    const char* name;
    std::shared_ptr<AnimationSettings> settings;
    float c;
    float alpha;
  };
  // Blink still shows at exactly 0.5 and hides just past it. Smoke is brightest at sqrt(0.5),
  // about 0.707, where the squared progress is one half, so it brightens for longer than it fades.
  const Case cases[] = {
      {"blink at half shows", Settings("blink", 5, 50, 1), 0.5f, 1},
      {"blink past half hides", Settings("blink", 5, 50, 1), 0.51f, 0},
      {"fade in from nothing", Settings("fade", 5, 100, 1, true), 0, 0},
      {"fade in to full", Settings("fade", 5, 100, 1, true), 1, 1},
      {"fade out starts at half", Settings("fade", 5, 50, 1), 0, 0.5f},
      {"smoke start", Settings("smoke", 5, 100, 1), 0, 0},
      {"smoke brightest", Settings("smoke", 5, 100, 1), std::sqrt(0.5f), 1},
      {"smoke end", Settings("smoke", 5, 100, 1), 1, 0},
  };
  for (const Case& c : cases) {
    auto a = At(c.settings, c.c);
    EXPECT_NEAR(a->progress().alpha(), c.alpha, 1e-5) << c.name;
  }
  // The fill reveals its progress through a masked object added to the object.
  auto fill = At(Settings("fill", 5, 50, 1), 0.3f);
  // The mask value is the progress itself: the amount of 50 does not scale it.
  EXPECT_NEAR(fill->progress().mask(), 0.3f, 1e-6);
  EXPECT_NE(go_->GetComponent<ScriptedAnimations::MaskedObject>(), nullptr);
}

TEST_F(KindFrames, InteractEyesCloseTheGapTowardThePointer) {
  kiln::GameObject* cam = kiln::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->set_position({0, 0, -10});
  cam->AddComponent<kiln::Camera>();
  auto a = At(Settings("interact_eyes", 10, 50, 1), 0);
  // The cast is unchecked, so it relies on the keyword "interact_eyes" creating exactly this type.
  auto* eyes = static_cast<ScriptedAnimations::Animation_interact_eyes*>(a.get());
  EXPECT_NEAR(eyes->m_amountDivided, 0.012f, 1e-7);
  // The settings ask for one repeat, yet the kind reports 0, the value for endless playback.
  EXPECT_EQ(a->repeat(), 0);
  eyes->m_mousePosition = {-1, -1, 0};  // force a target from the current pointer
  a->PlayCurrentFrame(0);
  // Read after the frame, since that frame is what sets the target from the pointer.
  kiln::Vector3 target = eyes->m_targetPosition;
  EXPECT_LE(std::fabs(target.x), 0.012f + 1e-7);
  kiln::Vector3 p1 = a->progress().position();
  a->PlayCurrentFrame(0);
  kiln::Vector3 p2 = a->progress().position();
  // Each frame closes a tenth of the remaining gap, so the steps shrink: from 0 toward 0.012 the
  // first would be 0.0012 and the next 0.00108. The positions are copied into p1 and p2 because
  // playing a frame overwrites the progress.
  EXPECT_NEAR(p2.x, p1.x + (target.x - p1.x) * 0.1f, 1e-7);
}

TEST_F(EffectsTest, SlideInMaskedStartsBelowAndEndsInPlace) {
  kiln::GameObject* go = kiln::GameObject::Create("cat");
  // Kept inactive until the anchor, the direction and the PlayObj are in place, so that the
  // components wake with their final values.
  go->SetActive(false);
  go->transform()->set_position({1, 1, 0});
  auto* sr = go->AddComponent<kiln::SpriteRenderer>();
  sr->sprite = Square();
  auto* slide = go->AddComponent<ScriptedAnimations::CustomSlideInMasked>();
  slide->anchor = {0, -2};
  slide->direction = {0, 2};
  auto* p = go->AddComponent<Vellum::PlayObj>();
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(sr->maskInteraction, kiln::SpriteMaskInteraction::VisibleInsideMask);
  kiln::GameObject* mask = slide->createdMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->name, "mask_cat");
  EXPECT_EQ(mask->transform()->position(), kiln::Vector3(1, 1, 0));
  // Having no parent, the mask stays at the resting place while the object slides into it.
  EXPECT_EQ(mask->transform()->parent(), nullptr);
  EXPECT_NE(mask->GetComponent<kiln::SpriteMask>(), nullptr);
  EXPECT_EQ(kiln::GameObject::Find("mask_cat"), mask);
  // The place is y = 1 and the anchor is -2, so the slide starts at -1. The wide tolerance allows
  // for the frame already run, about 2 / 60 = 0.033 units.
  EXPECT_NEAR(p->m_position.y, -1, 0.1f);  // started 2 below its place
  EXPECT_TRUE(slide->IsPlaying());
  EXPECT_FALSE(p->AnimationsEnded());
  Frames(70);  // 2 units at 2 units per second
  EXPECT_FALSE(slide->IsPlaying());
  EXPECT_TRUE(slide->isCustomAnimFinished);
  EXPECT_NEAR(go->transform()->position().y, 1, 0.011f);
  EXPECT_TRUE(p->AnimationsEnded());
  // A second trigger displaces again from where it stands.
  p->TriggerEvent(EventKey::START);
  // No frame runs after the trigger, so the displacement happens inside TriggerEvent itself: from
  // about 1 back down by 2.
  EXPECT_NEAR(p->m_position.y, -1, 0.011f);
}

}  // namespace
}  // namespace Quorvik::test
