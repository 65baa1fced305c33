/*
 * Drags a rubbing tool and shows its state through sound, particles and skeleton animations. The
 * active flag links the parts: a press sets it, a release clears it, rub layers read it to find
 * their tool, and Update uses it to choose between following the pointer and returning to
 * startingPos. The skeleton goes from "on" at the press to "onHold" at the drag and "idle" at the
 * release.
 */
#include "templates/creative/rubbing/template34_tool.h"

#include "engine/anim/skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"

namespace Vellum {

void Template34Tool::Start() {
  Tool::Start();
  // The shift against the forward axis comes before startingPos is taken, so the tool also returns
  // to the shifted place. m_position gets the same value, or the first Update would start from the
  // old one.
  transform()->set_position(transform()->position() - transform()->forward());
  startingPos = transform()->position();
  if (playObj) playObj->m_position = startingPos;
  kiln::Input::SetMultiTouchEnabled(false);
  if (kiln::SkeletonAnimation* sk = skeletonAnimation.get()) sk->loop = true;
  if (holdSound && audioSource) {
    audioSource->set_clip(holdSound);
    audioSource->Stop();
  }
}

void Template34Tool::OnPointerDown(kiln::PointerEventData& e) {
  active = true;
  kiln::Vector3 w = PointerWorld(e);
  kiln::Vector3 p = playObj ? playObj->m_position : transform()->position();
  offset = {p.x - w.x, p.y - w.y, 0};
  if (clickSound) AudioPlayer::PlayAudioClip(clickSound, nullptr, clickSoundVolume, false, false);
  if (holdSound) AudioPlayer::PlayAudioClip(holdSound, audioSource.get(), holdSoundVolume, false, false);
  PlaySkeleton("on", true);
  if (playObj) playObj->TriggerEvent(PlayObj::INTERACTIVE);
}

void Template34Tool::PlaySkeleton(const char* animation, bool loop) {
  kiln::SkeletonAnimation* sk = skeletonAnimation.get();
  if (!sk || !sk->valid() || !sk->skeleton()) return;
  // The name is looked up first, so a skeleton lacking this animation keeps its current one.
  if (sk->skeleton()->data() && sk->skeleton()->data()->FindAnimation(animation)) sk->SetAnimation(0, animation, loop);
}

// The grab offset of the press is kept; the drag itself is the tool's.
void Template34Tool::OnBeginDrag(kiln::PointerEventData&) { PlaySkeleton("onHold", true); }

void Template34Tool::OnPointerUp(kiln::PointerEventData&) {
  if (holdSound && audioSource) audioSource->Stop();
  active = false;
  PlaySkeleton("idle", true);
}

void Template34Tool::Update() {
  if (active) {
    if (playObj) playObj->TriggerEvent(PlayObj::INTERACTIVE);
    if (movable && playObj) {
      kiln::Camera* cam = kiln::Camera::main();
      kiln::Vector3 m = kiln::Input::mousePosition();
      kiln::Vector3 w = cam ? cam->ScreenToWorldPoint(m) : m;
      playObj->m_position = {w.x + offset.x, w.y + offset.y, playObj->m_position.z};
    }
  } else {
    // wasActive still holds last frame's value here, so the particle is stopped once, on the first
    // frame after release.
    if (wasActive && playObj) playObj->StopParticle(PlayObj::INTERACTIVE);
    // The step is per frame, not per second: a tool 1 unit away is back in four frames, after 0.3,
    // 0.6, 0.9 and 1.0, without overshooting.
    if (movable && playObj) playObj->m_position = kiln::Vector3::MoveTowards(playObj->m_position, startingPos, RETURN_STEP);
  }
  wasActive = active;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template34Tool)
