// Mask: clips everything under its object to the shape of the object's graphic (an Image's
// sprite alpha over its rect, or its rect when it has no sprite). Nested masks intersect, and
// a RectMask2D above narrows them further. The mask graphic itself is drawn only with
// showMaskGraphic. Points outside the graphic's shape do not hit the UI under it.
#pragma once

#include "engine/core/component.h"
#include "engine/data/field_io.h"

namespace kiln {

class Graphic;

class Mask : public Behaviour {
  KILN_COMPONENT(Mask, Behaviour)

 public:
  bool showMaskGraphic = true;

  // The graphic whose shape masks (the object's own); null leaves the subtree unmasked.
  Graphic* graphic() const;
  bool MaskEnabled() const;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("showMaskGraphic", &Mask::showMaskGraphic);
  }
};

}  // namespace kiln
