// Sounds and status rules of scene objects.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

// The record's source is made on the main camera's object at the first play; the clip plays
// through the interface-sound player, which enters end-check sounds in its list. An unforced
// sound does not restart while it plays.
void PlayObj::PlaySound(ZelkSound& sound, bool forceSound, bool loop) {
  if (!sound.audioClip) return;
  if (!sound.source) {
    kiln::Camera* cam = kiln::Camera::main();
    if (!cam) return;  // no main camera to carry the source: the sound is not played
    kiln::AudioSource* s = cam->gameObject()->AddComponent<kiln::AudioSource>();
    s->playOnAwake = false;
    sound.source.reset(s);
  }
  kiln::AudioSource* source = sound.source.get();
  if (source->isPlaying() && !forceSound) return;
  AudioPlayer::PlayAudioClip(sound.audioClip, source, sound.audioVoulme, sound.soundEndCheck, loop);
}

void PlayObj::PauseSound(ZelkSound& sound) {
  if (kiln::AudioSource* s = sound.source.get(); s && s->isPlaying()) s->Pause();
}

void PlayObj::ResumeSound(ZelkSound& sound) {
  if (kiln::AudioSource* s = sound.source.get(); s && !s->isPlaying()) s->UnPause();
}

void PlayObj::PauseIdleSound() {
  kiln::AudioSource* s = idleSound.source.get();
  if (!s) return;
  if (s->isPlaying())
    s->Pause();
  else
    s->UnPause();
}

bool PlayObj::audioIsPlaying() const {
  kiln::AudioSource* s = audioSource.get();
  return s && s->isPlaying();
}

void PlayObj::IncreaseStatusBarOnCorrectAction() {
  for (const StatusIncreaseOnCorrectAction& rule : statusIncreaseOnCorrectAction) {
    float v = StatusBarController::GetStatValue(rule.statusBarID) + rule.amount / 100.0f;
    StatusBarController::SetStatValue(rule.statusBarID, std::clamp(v, 0.0f, 1.0f));
  }
}

void PlayObj::SetStatusAmountOnClick() {
  for (const SetStatusBarAmountOnClick& rule : setStatusBarAmountOnClick)
    StatusBarController::SetStatValue(rule.statusBar, rule.amount / 100.0f);
}

}  // namespace Vellum
