// Template50Player: the player component of the three-lane runner scene. A scene object that
// carries it (and has a parent) leaves its position to the runner instead of to its
// animations; only its presence is tested so far.
#pragma once

#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class Template50Player : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template50Player, kiln::MonoBehaviour)

 public:
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
