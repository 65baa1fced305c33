// Template42: the knife-slicing scene. The player drags a tool (Template42Tool) whose bound
// cutting controller cuts the layers (Template42Layer); a layer cut more often than `slices`
// is done and pays once. When every layer is done the scene ends after the tool is released
// (the pieces then take their layer's scene object and animations for the end), or through
// the next button.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "scene/template.h"

namespace Vellum {

class Template42Layer;

class Template42 : public Template {
  KILN_COMPONENT(Template42, Template)

 public:
  std::vector<kiln::Ref<Template42Layer>> allLayers;
  kiln::Ref<PlayObj> btnNext;
  bool showNextButton = false;
  int slices = 0;
  bool animateOnHold = false;
  kiln::Ref<kiln::AudioSource> audioSource;
  float fadingOutSpeed = 1, end_move_distance = 2, end_moving_speed = 10;
  bool fade_out_pieces_on_end = false;

  void Start() override;
  void Update() override;
  bool IsSceneCompleted() const;
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  void OnNextButtonCLick() override;
  // Pays every done layer that has not paid yet (the scene is ending).
  void PayDoneLayers();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("showNextButton", &Template42::showNextButton)
        .add("slices", &Template42::slices)
        .add("animateOnHold", &Template42::animateOnHold)
        .add("fadingOutSpeed", &Template42::fadingOutSpeed)
        .add("end_move_distance", &Template42::end_move_distance)
        .add("end_moving_speed", &Template42::end_moving_speed)
        .add("fade_out_pieces_on_end", &Template42::fade_out_pieces_on_end);
  }

 private:
  void CopyLayerPartsToPieces();
};

}  // namespace Vellum
