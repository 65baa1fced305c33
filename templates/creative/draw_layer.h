// DrawLayer: the draw-to-reveal layer of the drawing templates. Tools that touch it loop its
// scene object's INTERACTIVE particle slot while they draw and stop it when they leave.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"

namespace Vellum {

class DrawLayer : public kiln::MonoBehaviour {
  KILN_COMPONENT(DrawLayer, kiln::MonoBehaviour)

 public:
  kiln::Ref<PlayObj> playObj;  // may be missing

  // Loops the INTERACTIVE particle slot unless it already plays.
  void PlayDrawEffect();
  void StopDrawEffect();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("playObj", &DrawLayer::playObj);
  }
};

}  // namespace Vellum
