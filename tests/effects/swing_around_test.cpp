// The orbiting swings: the start position is taken once, also at the world origin, and the
// unfinished axis kind reports itself once per instance.
#include <algorithm>

#include "effects/transform_animations.h"
#include "tests/effects/effects_fixture.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::Animation_swing_around;
using ScriptedAnimations::Animation_swing_around_axis;

// Draws swings at chosen progress values without running the player loop. Started builds the
// animation, binds it to an object and starts playback; Draw then sets the progress and computes
// that frame, and results are read from the animation, not from the transform. The anchor goes in
// as an offset from the object and is a world point after the first draw.
class SwingAroundTest : public EffectsTest {
 protected:
  std::shared_ptr<ScriptedAnimation> Started(const char* keyword, kiln::GameObject* go, kiln::Vector2 anchor) {
    auto s = Settings(keyword, 5, 50, 1);
    s->set_anchor(anchor);
    auto a = Kind(s);
    a->Init(go->transform(), go->GetComponent<kiln::SpriteRenderer>());
    a->StartPlayback(true);
    return a;
  }
  void Draw(ScriptedAnimation& a, float c) {
    a.progress().m_completed = c;
    a.PlayCurrentFrame(0);
  }
  // Counts exact matches over the whole test so far, so the expected numbers add up across
  // instances.
  int NotImplementedLines() const {
    return static_cast<int>(std::count(warnings.begin(), warnings.end(), "Animation is not implemented!"));
  }
};

TEST_F(SwingAroundTest, TheStartIsTakenOnceEvenAtTheWorldOrigin) {
  for (const char* keyword : {"swing_around", "swing_around_axis"}) {
    // The origin is a case of its own because a start of zero can look like one not yet taken.
    for (kiln::Vector3 at : {kiln::Vector3{0, 0, 0}, kiln::Vector3{3, 1, 0}}) {
      kiln::GameObject* go = kiln::GameObject::Create("o");
      go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
      go->transform()->set_position(at);
      auto a = Started(keyword, go, {2, 0});
      Draw(*a, 0.25f);
      kiln::Vector2 anchor = a->settings()->anchor();
      EXPECT_EQ(anchor, (kiln::Vector2{at.x + 2, at.y})) << keyword;
      // The object moves with the swing; the anchor must stay where it was placed.
      go->transform()->set_position({at.x + 0.5f, at.y - 0.25f, 0});
      // Taking the start again here would move the anchor: in the origin case (0.5, -0.25) plus
      // the offset (2, 0) would give (2.5, -0.25) instead of (2, 0).
      Draw(*a, 0.5f);
      Draw(*a, 0.75f);
      EXPECT_EQ(a->settings()->anchor(), anchor) << keyword << " at " << at.x;
    }
  }
}

TEST_F(SwingAroundTest, SwingAroundOrbitsTheAnchorAtItsDistance) {
  kiln::GameObject* go = kiln::GameObject::Create("o");
  go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
  auto a = Started("swing_around", go, {2, 0});
  Draw(*a, 0.5f);  // swing angle 0: still where it stood
  EXPECT_NEAR(a->progress().position().x, 0, 1e-5f);
  EXPECT_NEAR(a->progress().position().y, 0, 1e-5f);
  Draw(*a, 0);  // -90 degrees round (2, 0) at distance 2
  EXPECT_NEAR(a->progress().rotation(), -90, 1e-3f);
  // The arm from the anchor to the start is (-2, 0); turned by -90 degrees it becomes (0, 2),
  // which puts the object at (2, 2).
  EXPECT_NEAR(a->progress().position().x, 2, 1e-4f);
  EXPECT_NEAR(a->progress().position().y, 2, 1e-4f);
}

TEST_F(SwingAroundTest, TheAxisKindReportsNotImplementedOncePerInstance) {
  kiln::GameObject* go = kiln::GameObject::Create("o");
  go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
  auto first = Started("swing_around_axis", go, {1, 0});
  for (float c : {0.0f, 0.3f, 0.6f, 1.0f}) Draw(*first, c);
  EXPECT_EQ(NotImplementedLines(), 1);
  // Copied after the first instance has reported, yet it must report once itself, so the mark that
  // silences repeats must not carry over.
  auto second = first->Copy();
  second->Init(go->transform(), go->GetComponent<kiln::SpriteRenderer>());
  second->StartPlayback(true);
  Draw(*second, 0.5f);
  Draw(*second, 0.7f);
  EXPECT_EQ(NotImplementedLines(), 2);
}

}  // namespace
}  // namespace Quorvik::test
