// Template48FoodTarget: the spot of the serving scene where new plate items appear and land;
// its position and local scale are used.
#pragma once

#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class Template48FoodTarget : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template48FoodTarget, kiln::MonoBehaviour)
};

}  // namespace Vellum
