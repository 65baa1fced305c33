// Which side of a polygon many points lie on: the edges are sorted once into horizontal bands,
// and a point looks only at the edges of its band (an edge sits in every band its height,
// widened by the margin, reaches). Gives what a look at every edge gives.
#pragma once

#include <vector>

#include "engine/anim/polygon_slice.h"

namespace kiln::Slicing::detail {

enum class Side { kNear, kOutside, kInside };

class SideIndex {
 public:
  // `margin`: a point this close to an edge counts as on the boundary.
  SideIndex(const Polygon& polygon, float margin);
  Side Of(Vector2 point) const;

 private:
  // The band of height y: bands below and above the polygon's own count as its first and last.
  int Band(float y) const {
    const float at = (y - bottom_) * perBand_;  // truncation is floor here: negatives go to 0
    if (!(at > 0)) return 0;
    return at >= float(bands_ - 1) ? bands_ - 1 : static_cast<int>(at);
  }

  const Polygon& polygon_;
  float margin_;
  float bottom_ = 0, perBand_ = 0;  // bands per unit of height
  int bands_ = 1;
  std::vector<int> first_;  // band b's edges: edges_[first_[b], first_[b + 1])
  std::vector<int> edges_;  // edge i runs from vertex i to the one before it
};

}  // namespace kiln::Slicing::detail
