// RectMask2D: clips everything under its object to its rect (an axis-aligned rectangle on the
// target; nested ones intersect). Graphics wholly outside the clip are not drawn at all, and
// points outside it do not hit the UI under it. `padding` (left, bottom, right, top) moves the
// clip edges inwards.
#pragma once

#include "engine/core/component.h"
#include "engine/data/field_io.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

class RectMask2D : public Behaviour {
  KILN_COMPONENT(RectMask2D, Behaviour)

 public:
  Vector4 padding;

  RectTransform* rectTransform() const;
  // The clip rectangle in the object's local space.
  Rect clipRect() const;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("padding", &RectMask2D::padding);
  }
};

}  // namespace kiln
