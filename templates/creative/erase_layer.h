// EraseLayer: the erase layer of the erasing templates. Tools only test whether the object they
// touch carries one.
#pragma once

#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class EraseLayer : public kiln::MonoBehaviour {
  KILN_COMPONENT(EraseLayer, kiln::MonoBehaviour)
};

}  // namespace Vellum
