// Layout groups place the active children of their rect (those not ignoring layout) from the
// top-left corner of the rect inside `padding`; what is left over is shared out by
// childAlignment. HorizontalLayoutGroup and VerticalLayoutGroup put the children in a row or
// a column, `spacing` apart; with childControlWidth / Height they size the children too
// (between their minimum and preferred size, then by their flexible size), and with
// childForceExpand they spread them over the spare room. GridLayoutGroup is in
// grid_layout_group.h.
#pragma once

#include <vector>

#include "engine/data/field_io.h"
#include "engine/render/text_layout.h"
#include "engine/ui/layout_controller.h"

namespace kiln {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("left", &RectOffset::left).add("right", &RectOffset::right).add("top", &RectOffset::top).add("bottom", &RectOffset::bottom);
  }
};

class LayoutGroup : public LayoutController {
  KILN_COMPONENT(LayoutGroup, LayoutController)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // The children the group places, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  uint64_t Signature() const override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("padding", &LayoutGroup::padding).add("childAlignment", &LayoutGroup::childAlignment);
  }

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // 0 (start) .. 1 (end) along the axis; vertical runs from the top.
  float GetAlignmentOnAxis(int axis) const;
  // Offset from the start edge for content of this size (padding excluded) on the axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Puts a child at `pos` from the start edge (left, or top), sized when size >= 0.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  KILN_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;
  bool reverseArrangement = false;

  uint64_t Signature() const override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
  }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                     float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  KILN_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  KILN_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

}  // namespace kiln
