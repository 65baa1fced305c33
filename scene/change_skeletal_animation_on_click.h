// ChangeSkeletalAnimationOnClick: each touch toggles a skeleton between two animations and
// switches a matching looping sound on (second animation) and off (first).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/skeleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class ChangeSkeletalAnimationOnClick : public kiln::MonoBehaviour, public kiln::IPointerDownHandler {
  KILN_COMPONENT(ChangeSkeletalAnimationOnClick, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::SkeletonAnimation> skeletalAnimator;
  std::string firstAnimationName;
  std::string secondAnimationName;
  kiln::Ref<kiln::AudioSource> sourceToControl;  // set in the scene or found at start
  std::shared_ptr<kiln::AudioClip> clipToSearchFor;  // the object's idle sound, taken at start

  // Takes the idle sound's clip and mutes the first active source playing it (or the source set
  // in the scene). Without an idle clip there is nothing to search for.
  void Start() override;
  void OnPointerDown(kiln::PointerEventData& e) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("skeletalAnimator", &ChangeSkeletalAnimationOnClick::skeletalAnimator)
        .add("firstAnimationName", &ChangeSkeletalAnimationOnClick::firstAnimationName)
        .add("secondAnimationName", &ChangeSkeletalAnimationOnClick::secondAnimationName)
        .add("sourceToControl", &ChangeSkeletalAnimationOnClick::sourceToControl)
        .add("clipToSearchFor", &ChangeSkeletalAnimationOnClick::clipToSearchFor);
  }
};

}  // namespace Vellum
