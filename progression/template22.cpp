/*
 * Decides when a story page may end, through a small state machine run in Update. Start picks the
 * timer or the intro sound as the thing to wait for; Update then shows the next button, or plays
 * the ending if there is none. Both buttons share one click handler.
 */
#include "progression/template22.h"

#include "engine/physics/box_collider2d.h"
#include "engine/routine/time.h"
#include "progression/scene_lookup.h"
#include "scene/audio_player.h"

namespace Quorvik {

void Template22::Start() {
  Template::Start();
  state = STAT_WAIT_FOR_TIMER_END;
  // The sound's length replaces sceneTimer here, but only when the scene has an intro sound and
  // the flag is set.
  if (introSound && completeWhenSoundsEndDepricated) {
    introSoundDuration = introSound->length();
    state = STAT_WAIT_FOR_SOUND_END_DEPRICATED;
  }
  kiln::Ref<Template22> self(this);
  auto next = [self] {
    if (Template22* t = self.get()) t->OnNextButtonCLick();
  };
  if (Vellum::PlayObj* n = FindPlayObj("btn_next")) {
    nextButton.reset(n);
    n->gameObject()->SetActive(false);
    n->onClick.Set(next);
  }
  if (Vellum::PlayObj* s = FindPlayObj("btn_skip")) {
    skipButton.reset(s);
    s->onClick.Set(next);
    EnsureCollider<kiln::BoxCollider2D>(s->gameObject());
  }
}

bool Template22::CheckIfSoundsEnded() { return !Vellum::AudioPlayer::IsAudioPlaying(); }

void Template22::Update() {
  Template::Update();
  float dt = kiln::Time::deltaTime();
  Vellum::PlayObj* next = nextButton.get();
  if (state == STAT_WAIT_FOR_TIMER_END) {
    sceneTimer -= dt;
    if (next) {
      if (sceneTimer <= 0 && !next->gameObject()->activeSelf()) {
        next->gameObject()->SetActive(true);
        state = STAT_WAITING_NEXT;
      }
    } else if (sceneTimer <= 0) {
      // The sounds are tested from the next frame on, and the ending waits until none is playing.
      state = STAT_WAIT_FOR_SOUND_END;
    }
  } else if (state == STAT_WAIT_FOR_SOUND_END) {
    if (CheckIfSoundsEnded()) PlayEndAnimationsAndSounds();
  } else if (state == STAT_WAIT_FOR_SOUND_END_DEPRICATED) {
    // The frame that uses up the rest only subtracts; the button or the ending follows in the next
    // one.
    if (introSoundDuration > 0) {
      introSoundDuration -= dt;
    } else if (next) {
      next->gameObject()->SetActive(true);
      state = STAT_WAITING_NEXT;
    } else {
      PlayEndAnimationsAndSounds();
    }
  }
}

void Template22::PlayEndAnimationsAndSounds() {
  IncreaseStatusBarOnCorrectAction();
  Template::PlayEndAnimationsAndSounds();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template22)
