// CustomAnimation: the base of event-triggered custom motions of a scene object. Its two kinds
// slide the object into view from behind a mask they create (CustomSlideInMasked) or out of
// view into a given mask (CustomSlideOutToMask). The scene object passes every event on and
// counts the motion as playing while its flag is set.
#pragma once

#include "effects/event_key.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "scene/animation_slots.h"
#include "scene/play_obj.h"

namespace Quorvik::ScriptedAnimations {

class CustomAnimation : public kiln::Behaviour, public Vellum::CustomAnimationHook {
  KILN_COMPONENT(CustomAnimation, kiln::Behaviour)

 public:
  EventKey animationType = EventKey::START;
  kiln::Vector2 direction;
  kiln::Vector2 anchor;
  kiln::Vector2 maskSize = kiln::Vector2(1, 1);
  float speed = 2;
  bool isCustomAnimPlaying = false;
  bool isCustomAnimFinished = false;

  void TriggerAnimation(EventKey key) override {
    if (key == animationType) isCustomAnimPlaying = true;
  }
  bool IsPlaying() const override { return isCustomAnimPlaying; }
  bool IsOfType(EventKey key) const override { return animationType == key; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("animationType", &CustomAnimation::animationType)
        .add("direction", &CustomAnimation::direction)
        .add("anchor", &CustomAnimation::anchor)
        .add("maskSize", &CustomAnimation::maskSize)
        .add("speed", &CustomAnimation::speed);
  }
};

// The common motion of the two slides: from a start point displaced by `anchor` to that point
// plus `direction`, moving the scene object's logical position (or, without one, the transform).
class CustomSlide : public CustomAnimation {
  KILN_COMPONENT(CustomSlide, CustomAnimation)

 public:
  kiln::Ref<Vellum::PlayObj> playObj;
  kiln::Vector2 targetPosition;

  void TriggerAnimation(EventKey key) override;
  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) { Base::Fields(t); }

 protected:
  virtual void PrepareMask() = 0;
  void SetStartAndTarget();
  kiln::Vector3 BasePosition() const;
  void SetBasePosition(kiln::Vector3 p);
};

class CustomSlideInMasked : public CustomSlide {
  KILN_COMPONENT(CustomSlideInMasked, CustomSlide)

 public:
  // The mask this slide made last (replaced on every preparation).
  kiln::GameObject* createdMask() const { return createdMask_.get(); }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) { Base::Fields(t); }

 protected:
  void PrepareMask() override;

 private:
  kiln::Ref<kiln::GameObject> createdMask_;
};

class CustomSlideOutToMask : public CustomSlide {
  KILN_COMPONENT(CustomSlideOutToMask, CustomSlide)

 public:
  kiln::Ref<kiln::SpriteRenderer> mask;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("mask", &CustomSlideOutToMask::mask);
  }

 protected:
  void PrepareMask() override;
};

}  // namespace Quorvik::ScriptedAnimations
