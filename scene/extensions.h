// Extensions: copying a component's settings onto a new component (the knife template copies
// scene-object components onto the cut pieces). Built on the engine's field-table copy: every
// designer field of the class is copied; references keep pointing at the same objects.
#pragma once

#include "engine/core/copy_fields.h"

namespace Vellum {

struct Extensions {
  // `comp` with the fields of `other`, as T; nothing (and comp unchanged) when other is
  // missing or of another run-time class than comp.
  template <class T>
  static T* GetCopyOf(kiln::Component* comp, const T* other) {
    return kiln::GetCopyOf<T>(comp, other);
  }
  // A new component of the model's class on `go`, with the model's fields.
  template <class T>
  static T* AddComponent(kiln::GameObject* go, const T* toAdd) {
    return kiln::AddComponentCopy<T>(go, toAdd);
  }
};

}  // namespace Vellum
