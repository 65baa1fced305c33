#include "engine/anim/polygon_slice_detail.h"

namespace kiln::Slicing::detail {

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
  float dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

Vector2 PathPoint(const std::vector<Vector2>& path, float at) {
  int k = std::clamp(static_cast<int>(std::floor(at)), 0, static_cast<int>(path.size()) - 2);
  float s = at - k;
  return {path[k].x + (path[k + 1].x - path[k].x) * s, path[k].y + (path[k + 1].y - path[k].y) * s};
}

std::vector<Crossing> Crossings(const Polygon& poly, const std::vector<Vector2>& path) {
  std::vector<Crossing> out;
  const int n = static_cast<int>(poly.size());
  float px0 = poly[0].x, px1 = poly[0].x, py0 = poly[0].y, py1 = poly[0].y;
  for (Vector2 v : poly) {
    px0 = std::min(px0, v.x), px1 = std::max(px1, v.x);
    py0 = std::min(py0, v.y), py1 = std::max(py1, v.y);
  }
  for (int k = 0; k + 1 < static_cast<int>(path.size()); ++k) {
    Vector2 a = path[k], b = path[k + 1];
    Vector2 r{b.x - a.x, b.y - a.y};
    // Edges wholly beside the segment's box (widened by the tolerance) cannot meet it; nor
    // can a polygon beside it.
    const float m = 2 * kEps;
    const float x0 = std::min(a.x, b.x) - m, x1 = std::max(a.x, b.x) + m;
    const float y0 = std::min(a.y, b.y) - m, y1 = std::max(a.y, b.y) + m;
    if (x1 < px0 || x0 > px1 || y1 < py0 || y0 > py1) continue;
    for (int e = 0; e < n; ++e) {
      Vector2 p = poly[e], q = poly[e + 1 < n ? e + 1 : 0];
      if ((p.x < x0 && q.x < x0) || (p.x > x1 && q.x > x1) || (p.y < y0 && q.y < y0) || (p.y > y1 && q.y > y1)) continue;
      Vector2 s{q.x - p.x, q.y - p.y};
      float d = Cross(r, s);
      if (std::fabs(d) < 1e-12f) continue;  // parallel: running along an edge cuts nothing
      Vector2 ap{p.x - a.x, p.y - a.y};
      // An edge lying on the segment's line (a piece's edge made by this very segment, whose
      // direction is off only by rounding) is run along, not crossed: its "crossing" would
      // land anywhere on the path.
      const float rLen = std::sqrt(r.x * r.x + r.y * r.y);
      if (std::fabs(Cross(r, ap)) <= kEps * rLen && std::fabs(Cross(r, {q.x - a.x, q.y - a.y})) <= kEps * rLen) continue;
      float t = Cross(ap, s) / d;  // along the path segment
      float u = Cross(ap, r) / d;  // along the edge
      const float lt = kEps / std::max(kEps, std::sqrt(r.x * r.x + r.y * r.y));
      const float lu = kEps / std::max(kEps, std::sqrt(s.x * s.x + s.y * s.y));
      if (t < -lt || t > 1 + lt || u < -lu || u > 1 + lu) continue;
      t = std::clamp(t, 0.0f, 1.0f);
      u = std::clamp(u, 0.0f, 1.0f);
      Crossing c{k + t, e, u, {p.x + s.x * u, p.y + s.y * u}};
      if (u >= 1 - lu) c = {k + t, (e + 1) % n, 0, poly[(e + 1) % n]};  // a vertex belongs to the edge it starts
      if (!Finite(c.point)) continue;
      out.push_back(c);
    }
  }
  std::sort(out.begin(), out.end(), [](const Crossing& x, const Crossing& y) { return x.pathAt < y.pathAt; });
  // A path through a vertex meets both of its edges there: once is enough.
  std::vector<Crossing> unique;
  for (const Crossing& c : out)
    if (unique.empty() || !Near(unique.back().point, c.point)) unique.push_back(c);
  return unique;
}

Polygon Compact(const Polygon& p) {
  Polygon out;
  for (Vector2 v : p)
    if (out.empty() || !Near(out.back(), v)) out.push_back(v);
  while (out.size() > 1 && Near(out.front(), out.back())) out.pop_back();
  return out;
}

}  // namespace kiln::Slicing::detail
