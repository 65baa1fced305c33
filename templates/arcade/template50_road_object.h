// Template50RoadObject: a lane object of the three-lane runner scene, moving along its lane
// and retired off screen. The "hide" animation never switches it, so a hidden lane object
// keeps running its own logic.
#pragma once

#include "engine/routine/mono_behaviour.h"
#include "scene/scene_object_traits.h"

namespace Quorvik {

class Template50RoadObject : public kiln::MonoBehaviour, public Vellum::SceneObjectTraits {
  KILN_COMPONENT(Template50RoadObject, kiln::MonoBehaviour)

 public:
  bool RunsWhileHidden() const override { return true; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
