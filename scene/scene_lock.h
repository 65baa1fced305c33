// SceneLock: a marker on a child of a map entry. At creation it remembers the link of the
// parent's PlayObj; a lock that is drawn (has a sprite renderer) switches the parent's link to
// altSceneID and hides its own sprite.
#pragma once

#include <string>

#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SceneLock : public kiln::MonoBehaviour {
  KILN_COMPONENT(SceneLock, kiln::MonoBehaviour)

 public:
  std::string altSceneID;
  std::string originalSceneID;

  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("altSceneID", &SceneLock::altSceneID);
  }
};

}  // namespace Vellum
