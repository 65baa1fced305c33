// The cut piece by piece: the polygon is split along the first chord of the path through its
// inside, and each piece again, until no piece has a chord left. Sound for any path (one that
// crosses itself, runs through vertices or meets an edge twice), but it looks for crossings
// anew in every piece.
#include "engine/anim/polygon_slice_detail.h"

namespace kiln::Slicing::detail {

namespace {

// The vertices met walking the boundary forward from position a to position b (both strictly
// inside edges or at their starts), not counting the ends.
void Walk(const Polygon& poly, const Crossing& a, const Crossing& b, Polygon& out) {
  const int n = static_cast<int>(poly.size());
  int count = (b.edge - a.edge + n) % n;
  if (b.edge == a.edge && b.edgeAt < a.edgeAt) count = n;
  for (int i = 1; i <= count; ++i) out.push_back(poly[(a.edge + i) % n]);
}

// True when two segments of the line through `points` that are not neighbours meet.
bool CrossesItself(const std::vector<Vector2>& points) {
  auto side = [](Vector2 a, Vector2 b, Vector2 p) { return Cross({b.x - a.x, b.y - a.y}, {p.x - a.x, p.y - a.y}); };
  for (size_t i = 0; i + 1 < points.size(); ++i)
    for (size_t j = i + 2; j + 1 < points.size(); ++j) {
      Vector2 a = points[i], b = points[i + 1], c = points[j], d = points[j + 1];
      if ((side(a, b, c) > 0) != (side(a, b, d) > 0) && (side(c, d, a) > 0) != (side(c, d, b) > 0)) return true;
    }
  return false;
}

// Splits `poly` along the first chord of the path that runs through its inside; false when
// no chord splits it into two pieces with area.
bool SplitOnce(const Polygon& poly, const std::vector<Vector2>& path, Polygon& first, Polygon& second) {
  std::vector<Crossing> cs = Crossings(poly, path);
  for (size_t i = 0; i + 1 < cs.size(); ++i) {
    const Crossing& in = cs[i];
    const Crossing& out = cs[i + 1];
    if (Near(in.point, out.point) || out.pathAt - in.pathAt < 1e-7f) continue;
    if (!StrictlyInside(poly, PathPoint(path, (in.pathAt + out.pathAt) / 2), kEps)) continue;
    // The chord's own corners: path vertices between the two crossings.
    Polygon chord;
    for (int k = static_cast<int>(std::floor(in.pathAt)) + 1; k <= static_cast<int>(std::floor(out.pathAt)); ++k)
      if (k > in.pathAt && k < out.pathAt) chord.push_back(path[k]);
    bool inside = true;
    for (Vector2 c : chord) inside &= StrictlyInside(poly, c, kEps);
    if (!inside) continue;  // the path leaves and comes back between the crossings it showed
    chord.insert(chord.begin(), in.point);
    chord.push_back(out.point);
    const bool loops = CrossesItself(chord);
    chord.pop_back();
    chord.erase(chord.begin());
    if (loops) continue;  // a chord that loops inside would leave pieces that overlap themselves
    Polygon a{in.point};
    Walk(poly, in, out, a);
    a.push_back(out.point);
    for (auto it = chord.rbegin(); it != chord.rend(); ++it) a.push_back(*it);
    Polygon b{out.point};
    Walk(poly, out, in, b);
    b.push_back(in.point);
    for (Vector2 c : chord) b.push_back(c);
    a = Clean(Compact(a));
    b = Clean(Compact(b));
    if (a.empty() || b.empty()) continue;
    first = std::move(a);
    second = std::move(b);
    return true;
  }
  return false;
}

}  // namespace

std::vector<Polygon> CutPieceByPiece(const Polygon& whole, const std::vector<Vector2>& path) {
  std::vector<Polygon> done, todo{whole};
  bool cut = false;
  while (!todo.empty()) {
    Polygon p = std::move(todo.back());
    todo.pop_back();
    Polygon a, b;
    if (done.size() + todo.size() + 2 <= kMaxPieces && SplitOnce(p, path, a, b)) {
      cut = true;
      todo.push_back(std::move(a));
      todo.push_back(std::move(b));
    } else {
      done.push_back(std::move(p));
    }
  }
  if (!cut) return {};
  return done;
}

}  // namespace kiln::Slicing::detail
