// Template21: the tap-all scene template. Its presence in a scene switches multi-touch input on
// (the template base asks every template of the scene when it wakes).
#pragma once

#include "scene/template.h"

namespace Vellum {

class Template21 : public Template {
  KILN_COMPONENT(Template21, Template)

 public:
  bool UsesMultiTouch() const override { return true; }
};

}  // namespace Vellum
