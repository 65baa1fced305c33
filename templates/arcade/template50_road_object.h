// Template50RoadObject: a lane object of the three-lane runner scene, moving along its lane
// and retired off screen. The "hide" animation never switches a component of exactly this
// class, so a hidden lane object keeps running its own logic; only its identity is tested.
#pragma once

#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class Template50RoadObject : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template50RoadObject, kiln::MonoBehaviour)

 public:
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
