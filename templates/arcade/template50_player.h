// Template50Player: the player component of the three-lane runner scene. A scene object that
// carries it (and has a parent) leaves its position to the runner instead of to its
// animations.
#pragma once

#include "engine/routine/mono_behaviour.h"
#include "scene/scene_object_traits.h"

namespace Quorvik {

class Template50Player : public kiln::MonoBehaviour, public Vellum::SceneObjectTraits {
  KILN_COMPONENT(Template50Player, kiln::MonoBehaviour)

 public:
  bool OwnsPosition() const override { return true; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
