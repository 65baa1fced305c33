// Clickable: a one-shot tap target that plays its sound and rewards coins and experience on the
// first accepted tap. ToggleObjectsOnClick forwards a click and the global pointer state to a
// list of scene objects.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class PlayObj;

class Clickable : public kiln::MonoBehaviour, public kiln::IPointerUpHandler {
  KILN_COMPONENT(Clickable, kiln::MonoBehaviour)

 public:
  std::shared_ptr<kiln::AudioClip> correctSound;
  float correctSoundVolume = 1;
  bool correctSoundEndCheck = false;
  bool isClickable = true;
  bool clicked = false;
  int coinsValue = 0;
  int expValue = 0;

  void Clicked();
  void OnPointerUp(kiln::PointerEventData&) override {
    if (isClickable) Clicked();
  }
  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("correctSound", &Clickable::correctSound)
        .add("correctSoundVolume", &Clickable::correctSoundVolume)
        .add("correctSoundEndCheck", &Clickable::correctSoundEndCheck)
        .add("isClickable", &Clickable::isClickable)
        .add("coinsValue", &Clickable::coinsValue)
        .add("expValue", &Clickable::expValue);
  }
};

class ToggleObjectsOnClick : public kiln::MonoBehaviour {
  KILN_COMPONENT(ToggleObjectsOnClick, kiln::MonoBehaviour)

 public:
  std::vector<kiln::Ref<PlayObj>> targets;
  kiln::Ref<PlayObj> m_playObj;

  void AddTarget(PlayObj* target);
  void ToggleObjects();
  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("targets", &ToggleObjectsOnClick::targets);
  }
};

}  // namespace Vellum
