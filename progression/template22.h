// Template22: the timed story scene. The page shows for `sceneTimer` seconds (or the length of
// its intro sound); then "btn_next" shows, or, without one, the scene finishes once the interface
// sounds have ended. "btn_skip" finishes it at any time.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class Template22 : public Vellum::Template {
  KILN_COMPONENT(Template22, Vellum::Template)

 public:
  static constexpr int STAT_WAIT_FOR_TIMER_END = 100;
  static constexpr int STAT_WAIT_FOR_SOUND_END = 101;
  static constexpr int STAT_WAIT_FOR_SOUND_END_DEPRICATED = 102;
  static constexpr int STAT_WAITING_FOR_SKIP_CLICK = 103;

  kiln::Ref<Vellum::PlayObj> nextButton, skipButton;
  float sceneTimer = 0;
  bool completeWhenSoundsEndDepricated = false;
  float introSoundDuration = 0;

  void Start() override;
  void Update() override;
  void PlayEndAnimationsAndSounds() override;
  bool CheckIfSoundsEnded();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sceneTimer", &Template22::sceneTimer)
        .add("completeWhenSoundsEndDepricated", &Template22::completeWhenSoundsEndDepricated);
  }
};

}  // namespace Quorvik
