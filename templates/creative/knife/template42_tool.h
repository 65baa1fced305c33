// Template42Tool: the knife of the knife-slicing scene, a dragged tool. While it is dragged
// the scene's cutting controller bound to it cuts along its path; it sounds when picked up and
// (with a hold sound) while held.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "scene/movable_tool.h"

namespace Vellum {

class Template42Tool : public MovableTool {
  KILN_COMPONENT(Template42Tool, MovableTool)

 public:
  std::shared_ptr<kiln::AudioClip> clickSound;
  float clickSoundVolume = 1;
  std::shared_ptr<kiln::AudioClip> holdSound;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<kiln::Component> boxCollider;

  void Start() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("clickSound", &Template42Tool::clickSound)
        .add("clickSoundVolume", &Template42Tool::clickSoundVolume)
        .add("holdSound", &Template42Tool::holdSound)
        .add("audioSource", &Template42Tool::audioSource);
  }

 private:
  void BindCutters(bool cutting);
};

}  // namespace Vellum
