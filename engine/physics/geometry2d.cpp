/*
 * Works on vertex lists read as closed loops and decides nearly everything by the sign of one
 * cross product, which is positive for a left turn. Winding therefore matters: DropFlatTurns needs
 * the counter-clockwise order that ConvexHull returns, while Triangulate turns its input round
 * itself and falls back on ConvexHull when clipping gets stuck. Nothing is kept between calls; the
 * functions return new lists or edit the hull they are given.
 */
#include "engine/physics/geometry2d.h"

#include <algorithm>
#include <cmath>

namespace kiln {
namespace {

// Twice the signed area of triangle o, a, b. With o (0,0), a (1,0), b (0,1) it is 1; swapping a
// and b gives -1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs counter-clockwise corners; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& p) {
  // Measured from the first vertex: products of absolute coordinates lose a small shape's area
  // far from the origin in rounding (a sliver at (100, 100) came out two thousand times too big).
  if (p.size() < 3) return 0;
  float a = 0;
  const Vector2 o = p[0];
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    Vector2 u = p[i] - o, v = p[i + 1] - o;
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

// Accepts either winding and skips nearly straight corners; an outline with nothing but straight
// corners leaves sign at 0 and is not convex.
bool IsConvex(const std::vector<Vector2>& p) {
  size_t n = p.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return sign != 0;
}

// Builds the lower chain left to right over the sorted points, then the upper chain back. Points
// all on one line give just their two ends, so a caller must check the size.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vector2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // t keeps this pass from popping the finished lower chain.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is cut.
  h.resize(k - 1);
  return h;
}

void DropFlatTurns(std::vector<Vector2>& h) {
  for (bool dropped = true; dropped && h.size() >= 3;) {
    dropped = false;
    for (size_t i = 0, n = h.size(); i < n; ++i) {
      Vector2 a = h[(i + n - 1) % n], b = h[i], c = h[(i + 1) % n];
      Vector2 e1 = b - a, e2 = c - b;
      float turn = e1.x * e2.y - e1.y * e2.x;  // |e1| |e2| sin(angle)
      // Written as a negated test so that zero-length edges and NaN are dropped too. The hull may
      // end with only two vertices.
      if (!(turn > 2e-3f * e1.magnitude() * e2.magnitude())) {
        h.erase(h.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
}

void SimplifyHull(std::vector<Vector2>& h, float maxCutArea, size_t minVertices, size_t maxVertices) {
  minVertices = std::max<size_t>(minVertices, 3);
  while (h.size() > minVertices) {
    size_t best = 0;
    float bestArea = INFINITY;
    for (size_t i = 0, n = h.size(); i < n; ++i) {
      float a = std::fabs(Cross(h[(i + n - 1) % n], h[i], h[(i + 1) % n])) * 0.5f;
      if (a < bestArea) { bestArea = a; best = i; }
    }
    if (bestArea > maxCutArea && h.size() <= maxVertices) break;
    h.erase(h.begin() + long(best));
  }
}

std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> poly) {
  std::vector<std::vector<Vector2>> out;
  poly.erase(std::unique(poly.begin(), poly.end()), poly.end());
  while (poly.size() > 1 && poly.front() == poly.back()) poly.pop_back();
  if (poly.size() < 3) return out;
  if (SignedArea2(poly) < 0) std::reverse(poly.begin(), poly.end());
  std::vector<Vector2> rest = poly;
  size_t guard = 0;
  while (rest.size() > 3 && guard < poly.size() * poly.size() + 8) {
    ++guard;
    bool clipped = false;
    size_t n = rest.size();
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      float cr = Cross(a, b, c);
      if (cr <= 0) {
        if (std::fabs(cr) < 1e-12f) {  // collinear: drop the middle point
          rest.erase(rest.begin() + long(i));
          clipped = true;
          break;
        }
        continue;  // reflex
      }
      bool ear = true;
      for (size_t j = 0; j < n && ear; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        // A vertex at the same place as a corner does not block the ear, so an outline may touch
        // itself at a point.
        if (InTriangle(rest[j], a, b, c) && !(rest[j] == a || rest[j] == b || rest[j] == c)) ear = false;
      }
      if (!ear) continue;
      out.push_back({a, b, c});
      rest.erase(rest.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Not a simple polygon: cover what is left with its hull.
      auto hull = ConvexHull(rest);
      for (size_t i = 1; i + 1 < hull.size(); ++i) out.push_back({hull[0], hull[i], hull[i + 1]});
      return out;
    }
  }
  if (rest.size() == 3 && std::fabs(SignedArea2(rest)) > 1e-12f) out.push_back(rest);
  return out;
}

bool PointInPolygon(const std::vector<Vector2>& p, Vector2 q) {
  bool inside = false;
  // j trails i and starts at the last vertex, which brings in the closing edge.
  for (size_t i = 0, n = p.size(), j = n - 1; i < n; j = i++) {
    // Counts edges crossed by a ray towards +x; an odd count is inside. The uneven comparison
    // counts a vertex at q's height once and skips level edges, so the division never sees zero.
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

}  // namespace kiln
