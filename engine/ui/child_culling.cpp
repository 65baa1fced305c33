#include "engine/ui/child_culling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// What a subtree draws over, in the space of the matrix it is measured with.
struct Box {
  float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
  bool unbounded = false;  // something in it has no kept extent
  bool empty() const { return x0 > x1; }
  void Add(Vector3 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) unbounded = true;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

// Adds the graphics of `t` and everything under it; `m` maps t's space to the parent's. Inactive
// objects and disabled graphics count too: turning them on is no change the table watches.
void AddSubtree(const Transform& t, const Matrix4x4& m, Box& box) {
  for (const auto& comp : t.gameObject()->components()) {
    auto* g = dynamic_cast<const Graphic*>(comp.get());
    if (!g) continue;
    if (!g->DrawBoundsAreRect() || !AsRectTransform(&t)) {
      box.unbounded = true;
      return;
    }
    Rect r = g->DrawBounds();
    box.Add(m.MultiplyPoint({r.x, r.y, 0}));
    box.Add(m.MultiplyPoint({r.xMax(), r.y, 0}));
    box.Add(m.MultiplyPoint({r.x, r.yMax(), 0}));
    box.Add(m.MultiplyPoint({r.xMax(), r.yMax(), 0}));
  }
  for (const Transform* c : t.children()) {
    AddSubtree(*c, m * Matrix4x4::TRS(c->localPosition(), c->localRotation(), c->localScale()), box);
    if (box.unbounded) return;
  }
}

// Both ends of the extents move the same way (or stay) from one child to the next, and the
// first and last differ: the children can be searched by halves along this axis.
bool Ordered(const std::vector<float>& lo, const std::vector<float>& hi, bool& descending) {
  if (lo.size() < 2 || lo.front() == lo.back()) return false;
  descending = lo.back() < lo.front();
  for (size_t i = 1; i < lo.size(); ++i) {
    bool down = lo[i] <= lo[i - 1] && hi[i] <= hi[i - 1];
    bool up = lo[i] >= lo[i - 1] && hi[i] >= hi[i - 1];
    if (descending ? !down : !up) return false;
  }
  return true;
}

}  // namespace

void ChildCulling::Build(const Transform& parent, Table& t) const {
  t.built = true;
  t.axis = -1;
  t.bounded.clear();
  t.always.clear();
  std::vector<Box> boxes;
  std::vector<int> index;
  for (int i = 0; i < parent.childCount(); ++i) {
    const Transform* c = parent.GetChild(i);
    Box b;
    AddSubtree(*c, Matrix4x4::TRS(c->localPosition(), c->localRotation(), c->localScale()), b);
    if (b.unbounded) {
      t.always.push_back(i);
    } else if (!b.empty()) {  // a subtree without graphics draws nothing
      boxes.push_back(b);
      index.push_back(i);
    }
  }
  // A column (y) is tried first: menus are mostly lists going down.
  for (int axis : {1, 0}) {
    std::vector<float> lo, hi;
    for (const Box& b : boxes) {
      lo.push_back(axis == 0 ? b.x0 : b.y0);
      hi.push_back(axis == 0 ? b.x1 : b.y1);
    }
    bool descending = false;
    if (!Ordered(lo, hi, descending)) continue;
    t.axis = axis;
    t.descending = descending;
    for (size_t k = 0; k < boxes.size(); ++k) t.bounded.push_back({index[k], lo[k], hi[k]});
    return;
  }
}

bool ChildCulling::VisibleChildren(const Transform& parent, const Matrix4x4& m, const int clip[4],
                                   std::vector<Transform*>& out) {
  if (parent.childCount() < kMinChildren) return false;
  // Only a parent drawn unrotated and flat (pixel x from local x, pixel y from local y) maps
  // the clip back to an interval on each of its axes.
  if (m.m[1][0] != 0 || m.m[0][1] != 0 || m.m[2][0] != 0 || m.m[2][1] != 0) return false;
  Table& t = tables_[parent.GetInstanceID()];
  t.lastDraw = draws_;
  if (t.descendants != parent.descendantsVersion() || t.rects != RectTransform::changeCount() ||
      t.graphics != Graphic::enableCount() || t.childCount != parent.childCount()) {
    t.descendants = parent.descendantsVersion();
    t.rects = RectTransform::changeCount();
    t.graphics = Graphic::enableCount();
    t.childCount = parent.childCount();
    t.built = false;
    // Children that change on every draw (an animated list) are walked whole until they
    // settle: measuring them each time would cost more than the walk.
    if (++t.restless > 2) return false;
  } else if (t.built) {
    t.restless = 0;
  }
  if (!t.built) Build(parent, t);
  if (t.axis < 0) return false;
  float scale = m.m[t.axis][t.axis], offset = m.m[3][t.axis];
  if (!(std::fabs(scale) > 1e-12f) || !std::isfinite(scale) || !std::isfinite(offset)) return false;
  float q0 = (float(clip[t.axis]) - offset) / scale, q1 = (float(clip[t.axis + 2]) - offset) / scale;
  if (q0 > q1) std::swap(q0, q1);
  // A pixel of slack: what the search keeps, the per-graphic test decides exactly.
  float slack = 1 / std::fabs(scale);
  q0 -= slack;
  q1 += slack;
  // A child may show when hi > q0 and lo < q1; both ends are ordered, so those children run
  // from the first with one end inside to the last with the other.
  const std::vector<Extent>& e = t.bounded;
  auto first = e.begin(), last = e.end();
  if (t.descending) {
    first = std::partition_point(e.begin(), e.end(), [q1](const Extent& x) { return x.lo >= q1; });
    last = std::partition_point(first, e.end(), [q0](const Extent& x) { return x.hi > q0; });
  } else {
    first = std::partition_point(e.begin(), e.end(), [q0](const Extent& x) { return x.hi <= q0; });
    last = std::partition_point(first, e.end(), [q1](const Extent& x) { return x.lo < q1; });
  }
  // The shown run and the always-visited children, merged back into sibling order.
  out.clear();
  auto a = t.always.begin();
  for (auto it = first; it != last; ++it) {
    for (; a != t.always.end() && *a < it->child; ++a) out.push_back(parent.GetChild(*a));
    out.push_back(parent.GetChild(it->child));
  }
  for (; a != t.always.end(); ++a) out.push_back(parent.GetChild(*a));
  return true;
}

void ChildCulling::EndDraw() {
  ++draws_;
  // Kept a while after their last draw: a list hidden for a moment need not be measured again.
  for (auto it = tables_.begin(); it != tables_.end();)
    it = draws_ - it->second.lastDraw > 600 ? tables_.erase(it) : std::next(it);
}

}  // namespace kiln
