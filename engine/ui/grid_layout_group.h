// GridLayoutGroup: places the children in cells of cellSize, `spacing` apart, filling rows
// (startAxis Horizontal) or columns (Vertical) from startCorner. The number of columns is
// fixed (FixedColumnCount), follows from a fixed number of rows (FixedRowCount), or is as many
// as fit the rect's width (Flexible). A constraintCount below 1 counts as 1.
#pragma once

#include "engine/ui/layout_group.h"

namespace kiln {

class GridLayoutGroup : public LayoutGroup {
  KILN_COMPONENT(GridLayoutGroup, LayoutGroup)

 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  uint64_t Signature() const override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("startCorner", &GridLayoutGroup::startCorner)
        .add("startAxis", &GridLayoutGroup::startAxis)
        .add("cellSize", &GridLayoutGroup::cellSize)
        .add("spacing", &GridLayoutGroup::spacing)
        .add("constraint", &GridLayoutGroup::constraint)
        .add("constraintCount", &GridLayoutGroup::constraintCount);
  }

 private:
  int count() const { return constraintCount < 1 ? 1 : constraintCount; }
};

}  // namespace kiln
