// Template48Client: a client of the serving scene. It comes in with its START animation, shows
// the order card at its first child and leaves with END; its sounds answer the judged order.
#pragma once

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/zelk_sound.h"

namespace kiln {
class AudioSource;
}

namespace Vellum {

class PlayObj;

class Template48Client : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template48Client, kiln::MonoBehaviour)

 public:
  ZelkSound perfectSound, goodSound, wrongSound;
  kiln::Vector2 orderCardArea;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::AudioSource> audioSource;

  void Awake() override;
  // Once at full volume, one unit behind the main camera.
  static void PlaySound(const ZelkSound& sound);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("perfectSound", &Template48Client::perfectSound)
        .add("goodSound", &Template48Client::goodSound)
        .add("wrongSound", &Template48Client::wrongSound);
  }
};

}  // namespace Vellum
