/*
 * Drives a skeleton by animation name: a pointer click sets one name, and a listener on the
 * animation state, added at start and removed on destruction, sets the other at each Complete
 * notice. The finish animation's own completions count too, so its name is then set again.
 */
#include "scene/play_skeletal_animation_on_click.h"

namespace Vellum {

void PlaySkeletalAnimationOnClick::Start() {
  kiln::SkeletonAnimation* sk = skeletalAnimator.get();
  if (!sk) return;
  if (!sk->valid()) sk->Initialize(false);
  if (!sk->state()) return;
  subscribed_ = sk->state();
  // The listener captures this object, so it must be removed before the object goes away.
  listener_ = subscribed_->AddListener([this](kiln::AnimationState::Notice n, kiln::TrackEntry&, const kiln::SkeletonEvent*) {
    if (n == kiln::AnimationState::Notice::Complete) ChangeAnimationToFinish();
  });
}

// The pointers are compared first, so a state that the component has since replaced is not
// touched.
void PlaySkeletalAnimationOnClick::OnDestroy() {
  // The state belongs to the skeletal component; it is asked only while that one lives with it.
  if (kiln::SkeletonAnimation* sk = skeletalAnimator.get(); sk && sk->state() == subscribed_ && subscribed_)
    subscribed_->RemoveListener(listener_);
  subscribed_ = nullptr;
}

void PlaySkeletalAnimationOnClick::OnPointerClick(kiln::PointerEventData&) {
  if (kiln::SkeletonAnimation* sk = skeletalAnimator.get()) sk->set_AnimationName(clickAnimationName);
}

void PlaySkeletalAnimationOnClick::ChangeAnimationToFinish() {
  if (kiln::SkeletonAnimation* sk = skeletalAnimator.get()) sk->set_AnimationName(onFinishAnimationName);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::PlaySkeletalAnimationOnClick)
