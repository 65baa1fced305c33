// Template42Layer: a shape of the knife-slicing scene. Every cut of the slicing kit plays its
// sound and counts; once it has been cut more often than the scene's slice count it pays its
// coins and experience, the first frame a tool is held.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/polygon_collider2d.h"
#include "scene/play_obj.h"
#include "templates/creative/slicing/sliceable_template.h"

namespace Vellum {

class Template42;
class Template42Tool;

class Template42Layer : public SliceableTemplate {
  KILN_COMPONENT(Template42Layer, SliceableTemplate)

 public:
  static constexpr int SCENE_LAYER = 8;

  kiln::Ref<Template42> template42;
  std::vector<kiln::Ref<Template42Tool>> allTools;
  kiln::Ref<Template42Tool> activeTool;
  kiln::Ref<kiln::PolygonCollider2D> layerCollider;
  std::shared_ptr<kiln::AudioClip> slicedSound;
  float slicedSoundVolume = 1;
  int coinsValue = 0;
  int expValue = 0;
  kiln::Ref<PlayObj> playObj;
  int slices = 0;
  int sliceNum = 0;
  bool awarded = false;
  bool animateOnHold = false;

  bool isLayerCompleted() const { return sliceNum > slices; }
  void Start() override;
  void Update() override;
  void GiveCoins();
  Template42Tool* FindActiveTool();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template42", &Template42Layer::template42)
        .add("layerCollider", &Template42Layer::layerCollider)
        .add("slicedSound", &Template42Layer::slicedSound)
        .add("slicedSoundVolume", &Template42Layer::slicedSoundVolume)
        .add("coinsValue", &Template42Layer::coinsValue)
        .add("expValue", &Template42Layer::expValue);
  }

 private:
  bool started_ = false;
};

}  // namespace Vellum
