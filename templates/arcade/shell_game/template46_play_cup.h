// Template46PlayCup: a cup of the shell game. It moves itself: half-circle swaps driven by the
// template, and lifts that rise fast and slow down towards their end.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace kiln {
class SpriteRenderer;
}

namespace Vellum {

class PlayObj;
class Template46;

class Template46PlayCup : public kiln::MonoBehaviour, public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template46PlayCup, kiln::MonoBehaviour)

 public:
  // STAT_SNAPPING is a glide under way. STAT_SNAPPED marks the arrival for one Update, which moves
  // the particles to the cup and returns to STAT_CUP_IDLE.
  static constexpr int STAT_CUP_IDLE = 103, STAT_CUP_SHUFFLE = 104, STAT_SNAPPED = 105, STAT_SNAPPING = 106;
  static constexpr int LIFT_NONE = 0, LIFT_UP = 1, LIFT_DOWN = 2;
  // Class-wide: set from the scene's target and cup speed when a game starts.
  static inline float LIFT_HEIGHT = 120;
  static inline float LIFT_SPEED = 35;

  kiln::Ref<Template46> template46;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  // Set in the scene, but overwritten at the start of the game when the template draws the
  // target's place at random.
  bool correct_cup = false;
  // Without a correct or wrong sound the shared default is played; without a click sound the tap
  // is silent.
  std::shared_ptr<kiln::AudioClip> correct_sound, wrong_sound, click_sound;
  int coinsValue = 0, expValue = 0;
  kiln::Ref<kiln::Component> animator;             // an AnimationSlots
  kiln::Ref<kiln::Component> particlesController;  // a ParticlesController
  int state = STAT_CUP_IDLE;
  int lift_state = LIFT_NONE;
  // Resting height of a lift; whoever sets LIFT_UP has to store it first.
  float start_y = 0;
  bool cup_touched = false;
  bool firstClick = true;
  // Circle of the current swap, filled in by RandomShuffle for both cups. Angles are in degrees,
  // and angle_completed holds the starting angle, not the final one.
  float cup_speed = 0, angle = 0, angle_completed = 0, radius = 0, c_x = 0, c_y = 0;
  kiln::Vector3 anim_start, anim_end;
  // anim_timeout is the finished share of a glide, from 0 to 1, and anim_speed is its duration in
  // seconds, so a larger value is slower.
  float anim_timeout = 0, anim_speed = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  // One step of a swap, to be called each frame; 1 increases the angle and -1 decreases it.
  void GoToWithCircle(int move_direction);
  void GoTo(float x, float y, float speed);
  void UpdateSnapping();
  void OnPointerDown(kiln::PointerEventData& e) override;
  void SetTouch();
  void CorrectAction();
  void WrongAction();
  void GiveCoins();
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  kiln::Vector3 base() const;
  void SetBase(kiln::Vector3 p);

  // Only scene settings are listed; the movement and touch state is left out.
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template46", &Template46PlayCup::template46)
        .add("playObj", &Template46PlayCup::playObj)
        .add("spriteRenderer", &Template46PlayCup::spriteRenderer)
        .add("correct_cup", &Template46PlayCup::correct_cup)
        .add("correct_sound", &Template46PlayCup::correct_sound)
        .add("wrong_sound", &Template46PlayCup::wrong_sound)
        .add("click_sound", &Template46PlayCup::click_sound)
        .add("coinsValue", &Template46PlayCup::coinsValue)
        .add("expValue", &Template46PlayCup::expValue)
        .add("animator", &Template46PlayCup::animator)
        .add("particlesController", &Template46PlayCup::particlesController);
  }
};

// Template46PlayTarget: what hides under one cup of the shell game.
class Template46PlayTarget : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template46PlayTarget, kiln::MonoBehaviour)

 public:
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  bool visible = false;
  // Decides how far the cups lift, as the template adds 3 to it.
  float height = 1;

  void Awake() override;
  void ShowOrHideTarget(Template46PlayCup* cup, bool visible);
  kiln::SpriteRenderer* sprite();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("playObj", &Template46PlayTarget::playObj).add("height", &Template46PlayTarget::height);
  }
};

}  // namespace Vellum
