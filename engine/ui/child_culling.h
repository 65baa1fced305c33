// ChildCulling: for a transform with many children drawn under a rectangular clip, finds the
// children that can show without visiting the others. Each child's drawn extent (the rects of
// the graphics in its subtree) is kept in the parent's own space, so it stays valid while the
// parent moves (a scrolled list moves only its content). Children in a row or a column (what a
// layout places) are searched by halves along it; a child whose extent cannot be kept (a
// graphic whose bounds follow more than its rect) is visited every time, and children in no
// order along either axis are all visited.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace kiln {

class ChildCulling {
 public:
  // Parents with fewer children are walked whole.
  static constexpr int kMinChildren = 16;

  // Fills `out` with the children of `parent` (in sibling order) that may draw inside the pixel
  // clip x0, y0, x1, y1, given the parent's local-to-pixel matrix. False when the children
  // cannot be narrowed here (the caller then visits them all).
  bool VisibleChildren(const Transform& parent, const Matrix4x4& toPixel, const int clip[4],
                       std::vector<Transform*>& out);
  // Forgets the parents that have not been drawn for a while.
  void EndDraw();

 private:
  struct Extent {
    int child;      // index among the parent's children
    float lo, hi;   // along the searched axis, parent space
  };
  struct Table {
    uint64_t descendants = 0, rects = 0, graphics = 0;  // what the table was built at
    int childCount = -1;
    bool built = false;
    int restless = 0;         // draws in a row that found the children changed
    int axis = -1;            // 0: x, 1: y, -1: no order (every child visited)
    bool descending = false;  // extents go down the axis in sibling order
    std::vector<Extent> bounded;
    std::vector<int> always;  // children without a kept extent
    uint64_t lastDraw = 0;
  };
  void Build(const Transform& parent, Table& t) const;

  std::unordered_map<int64_t, Table> tables_;
  uint64_t draws_ = 0;
};

}  // namespace kiln
