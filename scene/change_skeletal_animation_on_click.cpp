/*
 * Start finds the sound that belongs to the skeleton and mutes it; each pointer press then swaps
 * the animation and sets that sound's volume to match.
 */
#include "scene/change_skeletal_animation_on_click.h"

#include "engine/core/world.h"
#include "scene/play_obj.h"

namespace Vellum {

void ChangeSkeletalAnimationOnClick::Start() {
  PlayObj* obj = GetComponent<PlayObj>();
  clipToSearchFor = obj ? obj->idleSound.audioClip : nullptr;
  // Without this check a null clip would match sources that have no clip.
  if (clipToSearchFor) {
    for (kiln::AudioSource* s : kiln::FindObjectsOfType<kiln::AudioSource>())
      if (s->clip() == clipToSearchFor) {
        sourceToControl.reset(s);
        s->set_volume(0);
        return;
      }
  }
  if (kiln::AudioSource* s = sourceToControl.get()) s->set_volume(0);
}

void ChangeSkeletalAnimationOnClick::OnPointerDown(kiln::PointerEventData&) {
  kiln::SkeletonAnimation* sk = skeletalAnimator.get();
  if (!sk) return;
  // Any current animation other than the first, including a third one, leads back to the first and
  // mutes the sound.
  bool toSecond = sk->currentAnimationName() == firstAnimationName;
  sk->set_AnimationName(toSecond ? secondAnimationName : firstAnimationName);
  if (kiln::AudioSource* s = sourceToControl.get()) s->set_volume(toSecond ? 1.0f : 0.0f);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::ChangeSkeletalAnimationOnClick)
