// Template23: the erasing scene template. The scene holds erase layers and a drag tool; when
// every layer is rubbed away the tools return to their places and the scene ends.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "scene/template.h"

namespace Vellum {

class EraseLayer;

class Template23 : public Template {
  KILN_COMPONENT(Template23, Template)

 public:
  std::vector<kiln::Ref<EraseLayer>> layers;

  void Start() override;
  void Update() override;
};

}  // namespace Vellum
