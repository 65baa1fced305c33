// Gives status bars their fill animation: the bar's indicator plays an endless "fill"
// animation in follow mode in its CODE_ANI slot, and the bar sets the followed value. Status bars
// live in the scene module, which this module builds on, so the binder is installed from here.
#include "effects/animation_kinds.h"
#include "effects/scripted_animation_controller.h"
#include "engine/render/sprite_renderer.h"
#include "scene/status_bar.h"

namespace Quorvik::ScriptedAnimations {
namespace {

std::function<void(float)> BindFill(kiln::GameObject* indicator, bool& hasController) {
  auto* controller = indicator->GetComponent<ScriptedAnimationController>();
  // An indicator with a sprite but no controller gets one.
  if (!controller && indicator->GetComponent<kiln::SpriteRenderer>())
    controller = indicator->AddComponent<ScriptedAnimationController>();
  hasController = controller != nullptr;
  if (!controller) return nullptr;
  const EventKey key = Vellum::PlayObjEvent::CODE_ANI;
  std::shared_ptr<ScriptedAnimation> fill;
  if (ScriptedAnimationSlot* slot = controller->GetAnimationSlot(key)) fill = slot->animation();
  if (!fill) {
    fill = AnimationKinds::Create("fill");
    if (!fill) return nullptr;
    controller->SetAnimation(key, fill);
  }
  // Runs endlessly (repeat 0) and follows the bar's value, so it keeps following after it
  // first catches up.
  fill->set_repeat(0);
  if (const auto& s = fill->settings()) s->set_repeatInfinity(false);
  fill->SetMode(AnimationFrame::Mode::FOLLOW);
  controller->PlayAnimationSlot(key);
  std::weak_ptr<ScriptedAnimation> weak = fill;
  return [weak](float value) {
    if (auto a = weak.lock()) a->SetFollowValue(value);
  };
}

[[maybe_unused]] const bool kInstalled = [] {
  Vellum::StatusBar::fillBinder() = BindFill;
  return true;
}();

}  // namespace
}  // namespace Quorvik::ScriptedAnimations
