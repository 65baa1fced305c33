// Loader: the loading screen of the first scene of the build. It loads the game's first scene
// with its activation held, lets the intro animation play, then releases the activation at
// once when the load is ready, or shows the progress bar and releases it when the bar is full.
// A loader without an animator, or whose intro state has ended without moving on, counts the
// intro as over, so the game always moves on.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/audio/audio_clip.h"
#include "scene/progress_bar.h"

namespace Vellum {

class Loader : public kiln::MonoBehaviour {
  KILN_COMPONENT(Loader, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::GameObject> progressBarHolder;
  kiln::Ref<ProgressBar> progressBar;
  std::shared_ptr<kiln::AsyncOperation> asyncOperation;
  std::string sceneToLoad;  // empty: build index 1
  float progressValue = 0;  // load progress scaled so that 90 % is 1
  float timer = 0;          // seconds since the load reached 90 %
  kiln::Ref<kiln::Animator> animator;
  std::string animName = "owl_full_4";

  void ShowLoader();
  void OnProgressBarChange(float value) {}
  void OnProgressBarDone();
  bool introOver() const;

  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("progressBarHolder", &Loader::progressBarHolder)
        .add("progressBar", &Loader::progressBar)
        .add("sceneToLoad", &Loader::sceneToLoad)
        .add("animator", &Loader::animator)
        .add("animName", &Loader::animName);
  }

 private:
  kiln::Routine LoadRoutine();
  bool shown_ = false;
};

// Plays the intro sound; the intro animation's "PlayIntroSound" event calls it.
class IntroSoundController : public kiln::MonoBehaviour, public kiln::IAnimationEventReceiver {
  KILN_COMPONENT(IntroSoundController, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::AudioSource> audioPlayer;
  std::shared_ptr<kiln::AudioClip> intro;

  void PlayIntroSound();
  void OnAnimationEvent(const std::string& message) override {
    if (message == "PlayIntroSound") PlayIntroSound();
  }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("audioPlayer", &IntroSoundController::audioPlayer)
        .add("intro", &IntroSoundController::intro);
  }
};

// At start, restarts the game manager's soundtrack source whose clip has this name.
class ResetSoundtrack : public kiln::MonoBehaviour {
  KILN_COMPONENT(ResetSoundtrack, kiln::MonoBehaviour)

 public:
  std::string name_;  // "name" in scene files: the clip's name
  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("name", &ResetSoundtrack::name_);
  }
};

}  // namespace Vellum
