// Frames of the eased, overshooting, scene and roaming slides at given progress values.
#include <gtest/gtest.h>

#include "effects/transform_animations.h"
#include "effects_fixture.h"

namespace Quorvik::test {
namespace {

class SlideKinds : public EffectsTest {
 protected:
  std::shared_ptr<ScriptedAnimation> Started(std::shared_ptr<AnimationSettings> s) {
    kiln::GameObject* go = kiln::GameObject::Create("o");
    go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
    auto a = Kind(std::move(s));
    a->Init(go->transform(), go->GetComponent<kiln::SpriteRenderer>());
    a->StartPlayback(true);
    return a;
  }
  static kiln::Vector3 At(ScriptedAnimation& a, float c) {
    a.progress().m_completed = c;
    a.PlayCurrentFrame(0);
    return a.progress().position();
  }
};

TEST_F(SlideKinds, PositionsAlongTheirPaths) {
  const kiln::Vector2 z, d{4, 0};
  struct Case {
    const char* name;
    std::shared_ptr<AnimationSettings> settings;
    float c;
    kiln::Vector2 expected;
  };
  const Case cases[] = {
      // Overshoot B = D / (4 V) = (0.2, 0).
      {"float start", Settings("slide_float", 5, 50, 1, false, false, z, d), 0, {0, 0}},
      {"float out", Settings("slide_float", 5, 50, 1, false, false, z, d), 0.25f, {2.2f, 0}},
      {"float overshoot", Settings("slide_float", 5, 50, 1, false, false, z, d), 0.5f, {4.2f, 0}},
      {"float settled", Settings("slide_float", 5, 50, 1, false, false, z, d), 1, {4, 0}},
      {"float back settled", Settings("slide_float", 5, 50, 1, true, false, z, d), 1, {0, 0}},
      // Played at once after Init the cycle slide eases in: b = t^2.
      {"cycle ease in", Settings("slideCycle", 5, 50, 1, false, false, z, d), 0.5f, {1, 0}},
      {"cycle end", Settings("slideCycle", 5, 50, 1, false, false, z, d), 1, {4, 0}},
      // s = 2 (t - 0.5), side wave sin(s pi A / 10) to the left of D.
      {"scene starts at its middle", Settings("slide_scene", 5, 50, 1, false, false, z, d), 0.2f, {0, 0}},
      {"scene side wave", Settings("slide_scene", 5, 50, 1, false, false, z, d), 0.75f, {2, 1}},
  };
  for (const Case& c : cases) {
    kiln::Vector3 p = At(*Started(c.settings), c.c);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
  }
}

TEST_F(SlideKinds, RandomFlyDrawsItsFirstTargetAtOnceWhenDirectionSumsToZero) {
  auto a = Started(Settings("random_fly", 5, 50, 1, false, false, {}, {1, -1}));
  auto* fly = static_cast<ScriptedAnimations::Animation_random_fly*>(a.get());
  EXPECT_EQ(fly->m_lastDirection, (kiln::Vector2{1, -1}));
  EXPECT_NE(fly->m_newDirection, (kiln::Vector2{1, -1}));
  // Half-ranges of a 1 x 1 sprite with settings scale 0: 0.5; hops of at least a fifth of them.
  kiln::Vector2 hop = fly->m_newDirection - fly->m_lastDirection;
  EXPECT_LE(std::fabs(hop.x), 0.5f + 1e-5f);
  EXPECT_LE(std::fabs(hop.y), 0.5f + 1e-5f);
  EXPECT_GE(hop.magnitude(), 0.1f - 1e-5f);
  kiln::Vector3 start = At(*a, 0);
  EXPECT_NEAR(start.x, 1, 1e-5f);
  EXPECT_NEAR(start.y, -1, 1e-5f);
}

}  // namespace
}  // namespace Quorvik::test
