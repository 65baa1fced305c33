// PlaySkeletalAnimationOnClick: a click plays the click animation; every completion of an
// animation of the skeleton then plays the finish animation.
#pragma once

#include <string>

#include "engine/anim/skeleton.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class PlaySkeletalAnimationOnClick : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(PlaySkeletalAnimationOnClick, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::SkeletonAnimation> skeletalAnimator;
  std::string clickAnimationName;
  std::string onFinishAnimationName;

  void ChangeAnimationToFinish();

  void Start() override;
  void OnDestroy() override;
  void OnPointerClick(kiln::PointerEventData& e) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("skeletalAnimator", &PlaySkeletalAnimationOnClick::skeletalAnimator)
        .add("clickAnimationName", &PlaySkeletalAnimationOnClick::clickAnimationName)
        .add("onFinishAnimationName", &PlaySkeletalAnimationOnClick::onFinishAnimationName);
  }

 private:
  kiln::AnimationState* subscribed_ = nullptr;  // the state listened to, while its owner lives
  int listener_ = 0;
};

}  // namespace Vellum
