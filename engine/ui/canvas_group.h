// CanvasGroup: fades and switches off a whole UI subtree. Alphas multiply down the hierarchy;
// a group that is not interactable or does not block raycasts hides its subtree from hit tests.
#pragma once

#include "engine/core/component.h"
#include "engine/data/field_io.h"

namespace kiln {

class CanvasGroup : public Behaviour {
  KILN_COMPONENT(CanvasGroup, Behaviour)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("alpha", &CanvasGroup::alpha)
        .add("interactable", &CanvasGroup::interactable)
        .add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

}  // namespace kiln
