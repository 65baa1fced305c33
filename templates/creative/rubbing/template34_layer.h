// Template34Layer: a rub layer of a rub-to-animate scene: rubbing it with a rub tool (or, in
// scenes without tools, with the finger) plays the animation in its INTERACTIVE slot, pausing
// whenever the rubbing stops; it is complete once the animation has run to its end (either
// way), and then pays its reward once.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"

namespace Vellum {

class Template34Tool;

class Template34Layer : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template34Layer, kiln::MonoBehaviour)

 public:
  std::vector<kiln::Ref<Template34Tool>> allTools;
  kiln::Ref<Template34Tool> activeTool;
  kiln::Ref<kiln::BoxCollider2D> boxCollider;
  kiln::Vector2 toolOffset;
  kiln::Vector2 lastToolPos;
  bool isLayerCompleted = false;
  float textureSize = 128;
  float drawSize = 0;
  std::shared_ptr<kiln::AudioClip> correctSound;
  float correctSoundVolume = 1;
  std::shared_ptr<kiln::AudioClip> eraseSound;
  float eraseSoundVolume = 1;
  kiln::Ref<kiln::AudioSource> audioSource;
  int coinsValue = 0, expValue = 0;
  kiln::Ref<PlayObj> playObj;
  bool started = false;
  bool invertedAnim = false;
  bool animateOnHold = false;
  bool rewarded = false;

  void Start() override;
  void Update() override;
  // One animation step: false once the animation has run to its end.
  bool AnimationStep();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("textureSize", &Template34Layer::textureSize)
        .add("correctSound", &Template34Layer::correctSound)
        .add("correctSoundVolume", &Template34Layer::correctSoundVolume)
        .add("eraseSound", &Template34Layer::eraseSound)
        .add("eraseSoundVolume", &Template34Layer::eraseSoundVolume)
        .add("coinsValue", &Template34Layer::coinsValue)
        .add("expValue", &Template34Layer::expValue);
  }

 private:
  kiln::Routine PrimeAnimation();
  void PlayEraseSound();
  void Pause();
  void Complete();
};

}  // namespace Vellum
