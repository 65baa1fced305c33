/*
 * Lays children out on a uniform grid, one axis at a time. CalculateLayoutInput reports the width
 * or height the grid asks for, and SetLayout applies the result. The horizontal pass has to come
 * first, because a flexible grid derives its columns from the rect's width. SetLayout only sizes
 * the cells for axis 0 and places them in both directions for axis 1, when both extents can be
 * read.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace kiln {

namespace {
// Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows. A divisor below 1 gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

// Extends the base hash with the fields that shape the grid; a new field that affects layout has
// to be mixed in here too.
uint64_t GridLayoutGroup::Signature() const {
  uint64_t h = LayoutGroup::Signature();
  h = Mix(Mix(Mix(Mix(h, cellSize.x), cellSize.y), spacing.x), spacing.y);
  return Mix(Mix(Mix(Mix(h, int(startCorner)), int(startAxis)), int(constraint)), constraintCount);
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = int(rectChildren().size());
  if (axis == 0) {
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = count();
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = std::max(1, CeilDiv(n, count()));
    } else {
      // Prefers a nearly square grid: 10 children give ceil(3.16) = 4 columns, while the minimum
      // stays at 1.
      prefCols = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    }
    float pad = float(padding.horizontal());
    // Each column brings one gap, so the last gap is taken off: 3 columns of 100 with spacing 10
    // need 110 * 3 - 10 = 320 plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                          pad + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
    return;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, count());
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count();
  } else {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // Adding one spacing makes up for the missing last gap, and 0.001 keeps an exact fit from
    // rounding down: 320 wide gives 330.001 / 110, so 3 columns.
    int cols = std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = CeilDiv(n, cols);
  }
  float minH = float(padding.vertical()) + (cellSize.y + spacing.y) * rows - spacing.y;
  SetLayoutInputForAxis(minH, minH, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = rectChildren();
  if (axis == 0) {
    // Sizes first, so that nested layouts see their cells' widths.
    for (RectTransform* c : children) {
      Vector2 sd = c->sizeDelta();
      // With both anchors on one point, sizeDelta is the size itself.
      if (!(c->anchorMin() == Vector2{0, 1})) c->set_anchorMin({0, 1});
      if (!(c->anchorMax() == Vector2{0, 1})) c->set_anchorMax({0, 1});
      if (!(sd == cellSize)) c->set_sizeDelta(cellSize);
    }
    return;
  }
  RectTransform* rt = rectTransform();
  // Leaving on no children also keeps n at 1 or more, which the clamps below need as their upper
  // bound.
  if (!rt || children.empty()) return;
  int n = int(children.size());
  float width = rt->rect().width, height = rt->rect().height;
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count();
    cellsY = CeilDiv(n, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count();
    cellsX = CeilDiv(n, cellsY);
  } else {
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    // A step of zero or less cannot be divided by, so all n children go on one line.
    cellsX = stepX > 0 ? std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / stepX))) : n;
    cellsY = stepY > 0 ? std::max(1, int(std::floor((height - padding.vertical() + spacing.y + 0.001f) / stepY))) : n;
  }
  // The corner's value splits into right (remainder) and lower (quotient): LowerRight = 3 gives 1
  // and 1.
  int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = std::max(cellsX, 1);
    // Caps the block at what n children can fill, so that alignment ignores unused columns: 2
    // children in 5 columns count as 2.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMain));
  } else {
    perMain = std::max(cellsY, 1);
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMain));
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors the index for a right-hand start: column 0 of 3 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::GridLayoutGroup)
