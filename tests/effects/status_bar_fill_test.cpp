#include <gtest/gtest.h>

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
