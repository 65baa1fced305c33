// Template34Tool: the rub tool of a rub-to-animate scene. Pressed, it becomes active, plays its
// click and hold sounds and (when movable) follows the finger; let go, it drifts back to rest.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "scene/movable_tool.h"

namespace Vellum {

class Template34Tool : public Tool, public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template34Tool, Tool)

 public:
  static constexpr float RETURN_STEP = 0.3f;  // units per frame

  std::shared_ptr<kiln::AudioClip> clickSound;
  float clickSoundVolume = 1;
  std::shared_ptr<kiln::AudioClip> holdSound;
  float holdSoundVolume = 1;
  bool movable = true;
  kiln::Ref<kiln::AudioSource> audioSource;

  void Start() override;
  void Update() override;
  void OnPointerDown(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  void OnBeginDrag(kiln::PointerEventData& e) override;

  // Plays the skeleton's animation of that name when it has one.
  void PlaySkeleton(const char* animation, bool loop);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("clickSound", &Template34Tool::clickSound)
        .add("clickSoundVolume", &Template34Tool::clickSoundVolume)
        .add("holdSound", &Template34Tool::holdSound)
        .add("holdSoundVolume", &Template34Tool::holdSoundVolume)
        .add("movable", &Template34Tool::movable)
        .add("audioSource", &Template34Tool::audioSource);
  }
};

}  // namespace Vellum
