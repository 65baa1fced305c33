// TemplateBase: the designer settings every scene template carries (its number, the next
// scene, the transition flag, music and the home-button override).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class TemplateBase : public kiln::MonoBehaviour {
  KILN_COMPONENT(TemplateBase, kiln::MonoBehaviour)

 public:
  std::string sceneID;    // the scene's number as text
  std::string nextScene;  // scene loaded when this one completes
  bool transition = false;
  std::vector<std::shared_ptr<kiln::AudioClip>> soundtracks;
  std::shared_ptr<kiln::AudioClip> soundtrack;  // used when soundtracks is empty
  std::shared_ptr<kiln::AudioClip> introSound;
  std::string overrideHomeButton;
  std::string overrideHomeButtonIfEneteredFrom;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sceneID", &TemplateBase::sceneID)
        .add("nextScene", &TemplateBase::nextScene)
        .add("transition", &TemplateBase::transition)
        .add("soundtracks", &TemplateBase::soundtracks)
        .add("soundtrack", &TemplateBase::soundtrack)
        .add("introSound", &TemplateBase::introSound)
        .add("overrideHomeButton", &TemplateBase::overrideHomeButton)
        .add("overrideHomeButtonIfEneteredFrom", &TemplateBase::overrideHomeButtonIfEneteredFrom);
  }
};

}  // namespace Vellum
