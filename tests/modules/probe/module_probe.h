// ModuleProbe: a component of a module folder that no test program names; scene files that
// list it prove that the module list brought it in.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace KilnProbe {

class ModuleProbe : public kiln::Component {
  KILN_COMPONENT(ModuleProbe, kiln::Component)

 public:
  std::string word;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("word", &ModuleProbe::word);
  }
};

}  // namespace KilnProbe
