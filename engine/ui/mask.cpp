/*
 * A mask takes effect only while it is active and its object has an enabled graphic to give the
 * shape.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace kiln {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
  Graphic* g = graphic();
  return isActiveAndEnabled() && g && g->enabled();
}

}  // namespace kiln

KILN_REGISTER(kiln::Mask)
