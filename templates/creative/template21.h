// Template21: the tap-all scene template. Its presence in a scene switches multi-touch input on
// (the template base tests for it when it wakes).
#pragma once

#include "scene/template.h"

namespace Vellum {

class Template21 : public Template {
  KILN_COMPONENT(Template21, Template)
};

}  // namespace Vellum
