// TemplateBase: the designer settings every scene template carries (its number, the next
// scene, the transition flag, music and the home-button override).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/clip_asset.h"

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
        .add("soundtracks", [](const kiln::Json& j, T& o, kiln::FieldContext& c) { o.soundtracks = ClipAsset::ReadList(j, c); },
             [](const T& o, kiln::FieldContext&) { return ClipAsset::WriteList(o.soundtracks); })
        .add("soundtrack", [](const kiln::Json& j, T& o, kiln::FieldContext& c) { o.soundtrack = ClipAsset::Read(j, c); },
             [](const T& o, kiln::FieldContext&) { return ClipAsset::Write(o.soundtrack); })
        .add("introSound", [](const kiln::Json& j, T& o, kiln::FieldContext& c) { o.introSound = ClipAsset::Read(j, c); },
             [](const T& o, kiln::FieldContext&) { return ClipAsset::Write(o.introSound); })
        .add("overrideHomeButton", &TemplateBase::overrideHomeButton)
        .add("overrideHomeButtonIfEneteredFrom", &TemplateBase::overrideHomeButtonIfEneteredFrom);
  }
};

}  // namespace Vellum
