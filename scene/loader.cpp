/*
 * A coroutine publishes how far the scene load has got in progressValue, and Update reads that
 * value each frame to choose when to show the bar and to ease the bar toward it. Both ways out, a
 * bar that fills or a load that is already complete, end in OnProgressBarDone, which lets the held
 * scene activate.
 */
#include "scene/loader.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Vellum {

void Loader::Start() {
  if (ProgressBar* bar = progressBar.get()) {
    bar->Update();
    bar->SetValue(progressValue);
  }
  if (kiln::GameObject* holder = progressBarHolder.get()) holder->SetActive(false);
  StartCoroutine(LoadRoutine());
}

kiln::Routine Loader::LoadRoutine() {
  co_await kiln::NextFrame{};
  asyncOperation = sceneToLoad.empty() ? kiln::SceneManager::LoadSceneAsync(1) : kiln::SceneManager::LoadSceneAsync(sceneToLoad);
  if (!asyncOperation) co_return;  // not in the build list: logged by the scene manager
  asyncOperation->allowSceneActivation = false;
  while (!asyncOperation->isDone()) {
    float progress = asyncOperation->progress();
    // Progress 0.45 becomes 0.5, and 0.9 or more becomes 1.
    progressValue = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    // Below 0.9 the timer keeps restarting, so the blend weight in Update stays small and the bar
    // trails the load; from 0.9 on it grows to 1 within a second and the bar reaches progressValue
    // exactly.
    if (progress < 0.9f) timer = 0;
    if (progress >= 0.9f) progressValue = 1;
    co_await kiln::NextFrame{};
  }
}

bool Loader::introOver() const {
  kiln::Animator* a = animator.get();
  if (!a) return true;
  return a->currentStateName() != animName || a->currentStateEnded();
}

void Loader::Update() {
  kiln::GameObject* holder = progressBarHolder.get();
  bool holderActive = holder && holder->activeSelf();
  // shown_ lets ShowLoader run once. With a finished load the other branch repeats each frame,
  // which only sets the same flag again.
  if (introOver() && !holderActive && !shown_) {
    if (progressValue < 1)
      ShowLoader();
    else
      OnProgressBarDone();
  }
  // Without a bar to say it is full, the load itself releases the activation.
  if (shown_ && !progressBar && progressValue >= 1) OnProgressBarDone();
  if (asyncOperation) {
    timer += kiln::Time::deltaTime();
    if (ProgressBar* bar = progressBar.get())
      bar->SetValue(kiln::Mathf::Lerp(bar->Value(), progressValue, std::clamp(timer, 0.0f, 1.0f)));
  }
}

void Loader::ShowLoader() {
  shown_ = true;
  if (kiln::GameObject* holder = progressBarHolder.get()) holder->SetActive(true);
  if (ProgressBar* bar = progressBar.get()) {
    bar->SetValue(progressValue);
    // The bar's callbacks reach the loader through a Ref and do nothing when it yields null.
    kiln::Ref<Loader> self(this);
    bar->OnChange([self](float v) {
      if (Loader* l = self.get()) l->OnProgressBarChange(v);
    });
    bar->OnDone([self] {
      if (Loader* l = self.get()) l->OnProgressBarDone();
    });
  }
}

void Loader::OnProgressBarDone() {
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void IntroSoundController::PlayIntroSound() {
  kiln::AudioSource* s = audioPlayer.get();
  if (!s || !intro) return;
  s->set_clip(intro);
  s->Play();
}

void ResetSoundtrack::Start() {
  kiln::GameObject* gm = kiln::GameObject::Find("GameManager");
  if (!gm) return;
  for (kiln::AudioSource* s : gm->GetComponents<kiln::AudioSource>())
    if (s->clip() && s->clip()->name() == name_) {
      s->Pause();
      s->Play();
      return;
    }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Loader)
KILN_REGISTER(Vellum::IntroSoundController)
KILN_REGISTER(Vellum::ResetSoundtrack)
