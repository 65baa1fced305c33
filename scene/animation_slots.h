// What a scene object asks of the components that animate it. The scripted animation
// controller, the particle preset controller and the custom (masked) animation live in the
// effects module, which builds on this one; they implement these interfaces and the object
// finds them on its game object by them, so this module never names their classes.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "scene/play_obj_event.h"

namespace Vellum {

// One frame's summed animation deltas: position added to the logical position, rotation (z,
// degrees) added to the logical z angle, scale multiplied into the logical scale and added.
struct AnimationDelta {
  kiln::Vector3 position;
  float rotation = 0;
  kiln::Vector3 scale;
};

// Implemented by ScriptedAnimationController.
class AnimationSlots {
 public:
  using Event = PlayObjEvent::Event;
  virtual ~AnimationSlots() = default;
  virtual void PlayAnimationSlot(Event key) = 0;
  virtual void StopAnimationSlot(Event key) = 0;
  virtual void PauseAnimationSlot(Event key) = 0;
  virtual void ResumeAnimationSlot(Event key) = 0;
  virtual int GetAnimationSlotCompletedPercentage(Event key) = 0;
  virtual bool HasAnimationSlot(Event key) = 0;
  virtual bool HasPlayingSlot(Event key, bool includeLooping) const = 0;
  virtual bool HasPlayingExcept(bool includeLooping, const std::vector<Event>& exceptions) = 0;
  // Composes this frame's deltas (and sets the object's alpha); called once per frame.
  virtual AnimationDelta Animate() = 0;
  // Makes the `key` slot an endless "fill" animation that follows a value, plays it and
  // returns the setter of that value; empty when no fill animation can be had.
  virtual std::function<void(float)> FollowFill(Event key) = 0;
};

// Implemented by ParticlePresetController.
class ParticleSlots {
 public:
  using Event = PlayObjEvent::Event;
  virtual ~ParticleSlots() = default;
  virtual void PlaySlot(Event key) = 0;
  virtual void StopSlot(Event key) = 0;
  virtual void LoopSlot(Event key) = 0;
  virtual bool IsSlotPlaying(Event key) = 0;  // false without a slot for the key
};

// Implemented by CustomAnimation.
class CustomAnimationHook {
 public:
  using Event = PlayObjEvent::Event;
  virtual ~CustomAnimationHook() = default;
  virtual void TriggerAnimation(Event key) = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsOfType(Event key) const = 0;
};

}  // namespace Vellum
