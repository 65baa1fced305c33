/*
 * Tells whether a point is near, inside or outside a polygon by counting how many edges a ray from
 * it crosses, looking only at the edges filed under the point's height band. The constructor
 * builds that table once in two passes, and Of reads one band of it. The polygon is held by
 * reference, so it must outlive the index and stay unchanged.
 */
#include "engine/anim/polygon_slice_side.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/polygon_slice_detail.h"

namespace kiln::Slicing::detail {

SideIndex::SideIndex(const Polygon& polygon, float margin) : polygon_(polygon), margin_(margin) {
  const int n = static_cast<int>(polygon.size());
  if (n == 0) return;
  float top = polygon[0].y;
  bottom_ = polygon[0].y;
  for (Vector2 v : polygon) bottom_ = std::min(bottom_, v.y), top = std::max(top, v.y);
  bands_ = std::max(1, n / 4);
  perBand_ = top > bottom_ ? float(bands_) / (top - bottom_) : 0;
  first_.assign(bands_ + 1, 0);
  auto each = [&](auto&& add) {
    for (int i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = polygon[i], b = polygon[j];
      const int from = Band(std::min(a.y, b.y) - margin), to = Band(std::max(a.y, b.y) + margin);
      for (int band = from; band <= to; ++band) add(band, i);
    }
  };
  // Each count goes one slot to the right, so the running sum turns counts 2, 3, 1 into starts 0,
  // 2, 5, 6.
  each([&](int band, int) { ++first_[band + 1]; });
  for (int b = 0; b < bands_; ++b) first_[b + 1] += first_[b];
  edges_.resize(first_[bands_]);
  std::vector<int> fill(first_.begin(), first_.end() - 1);
  each([&](int band, int edge) { edges_[fill[band]++] = edge; });
}

Side SideIndex::Of(Vector2 point) const {
  const int n = static_cast<int>(polygon_.size());
  if (n == 0) return Side::kOutside;
  bool inside = false;
  const int band = Band(point.y);
  for (int k = first_[band]; k < first_[band + 1]; ++k) {
    const int i = edges_[k];
    const Vector2 a = polygon_[i], b = polygon_[i > 0 ? i - 1 : n - 1];
    const bool nearBox = point.x >= std::min(a.x, b.x) - margin_ && point.x <= std::max(a.x, b.x) + margin_ &&
                         point.y >= std::min(a.y, b.y) - margin_ && point.y <= std::max(a.y, b.y) + margin_;
    if (nearBox && DistanceToSegment(point, a, b) <= margin_) return Side::kNear;
    // A level edge fails the first test, so the division is not by zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? Side::kInside : Side::kOutside;
}

}  // namespace kiln::Slicing::detail
