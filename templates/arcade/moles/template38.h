// Template38: the pop-up mole scene. Hidden objects are raised one after the other; each rises,
// stays and sinks back. A tap sends it down fast and pays; a wrong object costs a life, and with
// the last life gone the scene starts over. When the game time is up the scene is won.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "scene/template.h"

namespace kiln {
class AudioSource;
}

namespace Vellum {

class SpriteProgressBar;
class Template38Layer;

class Template38 : public Template {
  KILN_COMPONENT(Template38, Template)

 public:
  float game_time = 60;
  float total_game_time = 60;
  kiln::Ref<SpriteProgressBar> timer_bar;
  float display_time = 1;
  std::vector<kiln::Ref<Template38Layer>> layers;
  std::vector<kiln::Ref<PlayObj>> lives;
  bool remove_hp_on_miss = true;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<PlayObj> btnNext;
  // The last life is gone: the game stands still until the scene starts over (no time-out
  // win, no taps).
  bool frozen = false;

  void Start() override;
  void Update() override;
  void DisplayMoles();
  int VisibleCardsCount() const;
  void LayerClicked(Template38Layer* layer);
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  void DecrementLives();
  void RestartScene();
  int lives_left() const { return static_cast<int>(lives.size()); }

  kiln::Routine MolesDisplayingRoutine();
  kiln::Routine RestartSceneRoutine(kiln::Ref<PlayObj> lastLive);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("game_time", &Template38::game_time)
        .add("total_game_time", &Template38::total_game_time)
        .add("timer_bar", &Template38::timer_bar)
        .add("display_time", &Template38::display_time)
        .add("remove_hp_on_miss", &Template38::remove_hp_on_miss);
  }

 private:
  void Freeze();
};

}  // namespace Vellum
