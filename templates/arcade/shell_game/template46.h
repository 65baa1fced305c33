// Template46: the shell game. A target is shown under one cup, the cups swap places pair by pair
// along half circles, then the player taps the cup that hides the target. The right cup pays
// and wins the scene; a wrong one lifts empty, freezes the scene for a second and reloads it.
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
class Template46PlayCup;
class Template46PlayTarget;

class Template46 : public Template {
  KILN_COMPONENT(Template46, Template)

 public:
  static constexpr int STAT_LEVEL_NOT_STARTED = 101;
  static constexpr int STAT_LEVEL_STARTED = 102;
  static constexpr int STAT_TARGET_HIDDEN = 103;
  static constexpr int STAT_SHUFLING = 104;
  static constexpr int STAT_NOT_SHUFLING = 105;
  static constexpr int STAT_LEVEL_END = 106;
  // Two positions are the same place within this distance on each axis.
  static constexpr float SAME_PLACE = 1e-4f;

  std::vector<kiln::Ref<Template46PlayCup>> cups;
  kiln::Ref<Template46PlayTarget> target;
  int how_many_times_shuffle = 3;
  float cup_speed = 10;
  bool random_target_position = false;
  bool active_objects_on_top = false;
  std::shared_ptr<kiln::AudioClip> shuffle_sound;
  int shuffle_state = STAT_LEVEL_NOT_STARTED;
  int correct_cup_numb = 0;
  int random_cup = 0, random_cup2 = 0;
  int last_cup = 0, last_cup2 = 0;
  float first_cup_x = 0, first_cup_y = 0, second_cup_x = 0, second_cup_y = 0;
  bool hint_enabled = false;
  bool choice_made = false;
  bool timer_enabled = false;
  float game_time = 0, total_game_time = 0;
  kiln::Ref<SpriteProgressBar> timer_bar;
  kiln::Ref<kiln::AudioSource> audioSource;

  void Start() override;
  void Update() override;
  void StartGame();
  void RandomShuffle(int cup_ind);
  int RandomSecondCup(int cup1);
  void RearrangeObjects(int cup1, int cup2);
  bool IsCupAnimPlaying();
  void CorrectChoice(Template46PlayCup* cup);
  void WrongChoice(Template46PlayCup* cup);
  kiln::Routine FreezeFor(float seconds);
  void DisableCupsClick() { SwitchCupsClick(false); }
  void EnableCupsClick() { SwitchCupsClick(true); }
  void UpdateTimer();
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  // Scene controls may bind these.
  void EndGame(bool won);
  void ContinueGame(bool resume);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("target", &Template46::target)
        .add("how_many_times_shuffle", &Template46::how_many_times_shuffle)
        .add("cup_speed", &Template46::cup_speed)
        .add("random_target_position", &Template46::random_target_position)
        .add("active_objects_on_top", &Template46::active_objects_on_top)
        .add("shuffle_sound", &Template46::shuffle_sound)
        .add("timer_enabled", &Template46::timer_enabled)
        .add("game_time", &Template46::game_time)
        .add("total_game_time", &Template46::total_game_time)
        .add("timer_bar", &Template46::timer_bar);
  }

 private:
  void SwitchCupsClick(bool on);
  void Swapping();
  void PickPhase();
};

}  // namespace Vellum
