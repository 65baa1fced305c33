// UpdateController: placed in a scene by designers, it clears the saved data once per
// installation, keeping the coins, the daily-bonus streak and the import flag of the earlier
// edition (so that clearing never brings the import back over the current progress).
#pragma once

#include "engine/core/component.h"
#include "engine/data/field_io.h"

namespace Vellum {

class UpdateController : public kiln::Behaviour {
  KILN_COMPONENT(UpdateController, kiln::Behaviour)

 public:
  void Start() override;
};

}  // namespace Vellum
