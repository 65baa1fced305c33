// Layout sizes. Every rect offers a minimum, a preferred and a flexible size per axis to the
// layout group above it: a LayoutElement's values where set (>= 0), else the largest of what
// its layout group needs, its Image's sprite size (Simple and Filled images) and its Text's
// preferred size. ignoreLayout leaves the rect out of its parent's layout.
#pragma once

#include "engine/core/component.h"
#include "engine/data/field_io.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

class LayoutElement : public Behaviour {
  KILN_COMPONENT(LayoutElement, Behaviour)

 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("ignoreLayout", &LayoutElement::ignoreLayout)
        .add("minWidth", &LayoutElement::minWidth)
        .add("minHeight", &LayoutElement::minHeight)
        .add("preferredWidth", &LayoutElement::preferredWidth)
        .add("preferredHeight", &LayoutElement::preferredHeight)
        .add("flexibleWidth", &LayoutElement::flexibleWidth)
        .add("flexibleHeight", &LayoutElement::flexibleHeight);
  }
};

struct LayoutUtility {
  // axis 0 horizontal, 1 vertical.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);  // never below the minimum
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  // True when a LayoutElement on the rect says ignoreLayout.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace kiln
