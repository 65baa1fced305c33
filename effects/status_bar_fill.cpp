// The fill animation of status bars: the bar's indicator plays an endless "fill" animation in
// follow mode in one slot, and the bar sets the followed value through the returned setter.
#include "effects/animation_kinds.h"
#include "effects/scripted_animation_controller.h"

namespace Quorvik::ScriptedAnimations {

std::function<void(float)> ScriptedAnimationController::FollowFill(Event key) {
  std::shared_ptr<ScriptedAnimation> fill;
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key)) fill = slot->animation();
  if (!fill) {
    fill = AnimationKinds::Create("fill");
    if (!fill) return nullptr;
    SetAnimation(key, fill);
  }
  // Runs endlessly (repeat 0) and follows the bar's value, so it keeps following after it
  // first catches up.
  fill->set_repeat(0);
  if (const auto& s = fill->settings()) s->set_repeatInfinity(false);
  fill->SetMode(AnimationFrame::Mode::FOLLOW);
  PlayAnimationSlot(key);
  std::weak_ptr<ScriptedAnimation> weak = fill;
  return [weak](float value) {
    if (auto a = weak.lock()) a->SetFollowValue(value);
  };
}

}  // namespace Quorvik::ScriptedAnimations
