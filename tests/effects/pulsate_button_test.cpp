// The button pulse: squeeze to 90 %, swell to 110 %, back to the base scale, on real time.
#include <algorithm>

#include "effects/pulsate_button.h"
#include "engine/anim/tween.h"
#include "tests/effects/effects_fixture.h"

namespace Quorvik::test {
namespace {

class PulsateButtonTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    kiln::Time::UseFixedStep(1.0 / 200);  // fine steps to see the extremes of 0.075 s steps
  }
  void TearDown() override {
    kiln::Tween::KillAll();
    EffectsTest::TearDown();
  }
};

TEST_F(PulsateButtonTest, PulsesAroundItsBaseScaleEvenWhenPaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    kiln::PlayerLoop::ResetAll();
    kiln::Time::UseFixedStep(1.0 / 200);
    kiln::Time::SetTimeScale(timeScale);
    kiln::GameObject* go = kiln::GameObject::Create("button");
    go->transform()->set_localScale({2, 2, 1});
    go->AddComponent<PulsateButton>();
    auto scale = [&] { return go->transform()->localScale(); };
    kiln::PlayerLoop::Frames(195);  // just under 1 s: still
    EXPECT_EQ(scale(), (kiln::Vector3{2, 2, 1})) << timeScale;
    float lo = 2, hi = 2;
    kiln::Vector3 loScale, hiScale;
    for (int i = 0; i < 200; ++i) {  // the first pulse and some of the pause
      kiln::PlayerLoop::Frame();
      kiln::Vector3 s = scale();
      if (s.x < lo) lo = s.x, loScale = s;
      if (s.x > hi) hi = s.x, hiScale = s;
    }
    EXPECT_NEAR(loScale.x, 1.8f, 1e-3f) << timeScale;
    EXPECT_NEAR(loScale.z, 0.9f, 1e-3f) << timeScale;
    EXPECT_NEAR(hiScale.x, 2.2f, 1e-3f) << timeScale;
    EXPECT_NEAR(hiScale.z, 1.1f, 1e-3f) << timeScale;
    EXPECT_EQ(scale(), (kiln::Vector3{2, 2, 1})) << "ends on the base scale";
    // The next pulse starts 2.725 s after the first.
    kiln::PlayerLoop::Frames(340);  // t = 3.675 s
    EXPECT_EQ(scale(), (kiln::Vector3{2, 2, 1})) << timeScale;
    kiln::PlayerLoop::Frames(20);  // t = 3.775 s: squeezing again
    EXPECT_LT(scale().x, 2.0f) << timeScale;
  }
}

TEST_F(PulsateButtonTest, StopsWhenItsObjectIsFoundInactive) {
  kiln::GameObject* parent = kiln::GameObject::Create("panel");
  kiln::GameObject* go = kiln::GameObject::Create("button");
  go->transform()->SetParent(parent->transform(), false);
  auto* pulse = go->AddComponent<PulsateButton>();
  kiln::PlayerLoop::Frames(10);
  EXPECT_EQ(pulse->originalScale, kiln::Vector3::one());
  go->SetActive(false);
  kiln::PlayerLoop::Frames(400);
  go->SetActive(true);
  kiln::PlayerLoop::Frames(1200);
  EXPECT_EQ(go->transform()->localScale(), kiln::Vector3::one()) << "the pulse does not come back";
  EXPECT_EQ(kiln::Tween::Count(), 0u);
}

}  // namespace
}  // namespace Quorvik::test
