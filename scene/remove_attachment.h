// RemoveAttachment: at start the named slot of the object's skeleton draws nothing.
#pragma once

#include <string>

#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class RemoveAttachment : public kiln::MonoBehaviour {
  KILN_COMPONENT(RemoveAttachment, kiln::MonoBehaviour)

 public:
  std::string SlotName;

  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("SlotName", &RemoveAttachment::SlotName);
  }
};

}  // namespace Vellum
