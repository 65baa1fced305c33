// Sounds and status rules of scene objects.
#include <algorithm>

#include "engine/render/camera.h"
#include "scene/play_obj.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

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
  // The interface-sound holder keeps end-check sounds so templates wait for them, once it exists.
  source->set_clip(sound.audioClip);
  source->set_volume(sound.audioVoulme);
  source->set_loop(loop);
  source->Play();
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
