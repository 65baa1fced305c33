#include <gtest/gtest.h>

#include "effects/masked_object.h"
#include "effects/scripted_animation_controller.h"
#include "engine/render/sprite_renderer.h"
#include "scene/status_bar.h"
#include "tests/effects/effects_fixture.h"

namespace Quorvik::ScriptedAnimations {
namespace {

class StatusBarFillTest : public Quorvik::test::EffectsTest {};

TEST_F(StatusBarFillTest, IndicatorWithASpriteGetsAFollowingFillAnimation) {
  kiln::GameObject* indicator = kiln::GameObject::Create("indicator");
  indicator->AddComponent<kiln::SpriteRenderer>();
  kiln::GameObject* barObject = kiln::GameObject::Create("bar");
  barObject->SetActive(false);
  auto* bar = barObject->AddComponent<Vellum::StatusBar>();
  bar->id = "hunger";
  bar->indicator.reset(indicator);
  barObject->SetActive(true);
  auto* controller = indicator->GetComponent<ScriptedAnimationController>();
  ASSERT_NE(controller, nullptr);
  ScriptedAnimationSlot* slot = controller->GetAnimationSlot(Vellum::PlayObjEvent::CODE_ANI);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->animation(), nullptr);
  EXPECT_EQ(slot->animation()->mode(), AnimationFrame::Mode::FOLLOW);
  EXPECT_TRUE(barObject->activeSelf());
}

TEST_F(StatusBarFillTest, IndicatorWithoutSpriteOrControllerRunsWithoutFill) {
  kiln::GameObject* indicator = kiln::GameObject::Create("indicator");
  kiln::GameObject* barObject = kiln::GameObject::Create("bar");
  barObject->SetActive(false);
  auto* bar = barObject->AddComponent<Vellum::StatusBar>();
  bar->indicator.reset(indicator);
  barObject->SetActive(true);
  EXPECT_EQ(indicator->GetComponent<ScriptedAnimationController>(), nullptr);
  EXPECT_TRUE(barObject->activeSelf());
}

}  // namespace
}  // namespace Quorvik::ScriptedAnimations

namespace Quorvik::ScriptedAnimations {
namespace {

// A draining bar: the indicator's mask keeps following the value all the way down, also after
// the fill first caught up with it.
TEST_F(StatusBarFillTest, TheFillFollowsADrainingBarOverTime) {
  kiln::GameObject* indicator = kiln::GameObject::Create("indicator");
  indicator->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
  indicator->AddComponent<Vellum::PlayObj>();  // the scene object that applies its animations
  kiln::GameObject* barObject = kiln::GameObject::Create("bar");
  barObject->SetActive(false);
  auto* bar = barObject->AddComponent<Vellum::StatusBar>();
  bar->id = "thirst";
  bar->lifetime = 900;  // 0.25 per second: half a bar empties in 2 s
  bar->indicator.reset(indicator);
  barObject->SetActive(true);
  bar->m_value = 0.5f;
  auto* masked = indicator->GetComponent<MaskedObject>();
  ASSERT_NE(masked, nullptr);
  // Half a second for the fill to catch up with the value, then it follows every step down.
  Frames(30);
  for (int step = 0; step < 5; ++step) {
    Frames(12);
    EXPECT_NEAR(masked->fill, bar->value(), 0.02f) << "after " << 30 + 12 * (step + 1) << " frames";
  }
  EXPECT_LT(bar->value(), 0.3f);
}

}  // namespace
}  // namespace Quorvik::ScriptedAnimations
