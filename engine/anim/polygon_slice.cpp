/*
 * Cuts a simple polygon along a path, splits polygons into triangles and maps local points to
 * texture coordinates. A cut cleans the outline and the path, finds their crossings and tries to
 * build all pieces in one pass; when that pass declines, it goes piece by piece instead. The sign
 * of the area decides orientation for both cleaning and triangulation.
 */
#include "engine/anim/polygon_slice.h"

#include "engine/anim/polygon_slice_detail.h"

#include <algorithm>
#include <cmath>

namespace kiln::Slicing {

using namespace detail;

float SignedArea(const Polygon& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()];
    // Each term is twice the signed area of the triangle from the origin to one edge; doubles
    // limit the rounding when coordinates are large.
    s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(s / 2);
}

Polygon Clean(const Polygon& in) {
  Polygon p;
  for (Vector2 v : in)
    if (Finite(v) && (p.empty() || !Near(p.back(), v))) p.push_back(v);
  while (p.size() > 1 && Near(p.front(), p.back())) p.pop_back();
  // Drop vertices on the line of their neighbours.
  bool changed = true;
  // Dropping a vertex gives its neighbours a new line to be tested against, and the index then
  // steps past the one that slid into its place, so passes repeat until one drops nothing.
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (std::fabs(Cross({b.x - a.x, b.y - a.y}, {c.x - b.x, c.y - b.y})) <= kEps * kEps) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  if (p.size() < 3) return {};
  const float area = SignedArea(p);
  if (std::fabs(area) <= kEps * kEps * 10) return {};
  if (area < 0) std::reverse(p.begin(), p.end());
  return p;
}

bool StrictlyInside(const Polygon& p, Vector2 point, float margin) {
  bool inside = false;
  const size_t n = p.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vector2 a = p[i], b = p[j];
    // Only an edge whose box (widened by the margin) holds the point can be that close.
    const bool nearBox = point.x >= std::min(a.x, b.x) - margin && point.x <= std::max(a.x, b.x) + margin &&
                         point.y >= std::min(a.y, b.y) - margin && point.y <= std::max(a.y, b.y) + margin;
    if (nearBox && DistanceToSegment(point, a, b) <= margin) return false;
    // Toggles for each edge that a ray towards greater x crosses. The strict comparison counts a
    // shared vertex once and skips level edges, so the division is never by zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::vector<Polygon> Cut(const Polygon& polygon, const std::vector<Vector2>& rawPath) {
  Polygon whole = Clean(polygon);
  std::vector<Vector2> path;
  path.reserve(rawPath.size());
  for (Vector2 v : rawPath)  // segments without length are left out
    if (Finite(v) && (path.empty() || !Near(path.back(), v))) path.push_back(v);
  if (whole.empty() || path.size() < 2) return {};
  std::vector<Polygon> pieces;
  // True with no pieces is a final answer too: no run of the path goes through the inside.
  if (CutAlongChords(whole, path, Crossings(whole, path), pieces)) return pieces;
  return CutPieceByPiece(whole, path);
}

std::vector<int> Triangulate(const Polygon& in) {
  std::vector<int> out;
  const int n = static_cast<int>(in.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  // Only the indices are turned, so the triples still refer to the caller's points.
  if (SignedArea(in) < 0) std::reverse(idx.begin(), idx.end());
  auto convex = [&](Vector2 a, Vector2 b, Vector2 c) { return Cross({b.x - a.x, b.y - a.y}, {c.x - b.x, c.y - b.y}) > 0; };
  auto inTriangle = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross({b.x - a.x, b.y - a.y}, {p.x - a.x, p.y - a.y}) >= 0 && Cross({c.x - b.x, c.y - b.y}, {p.x - b.x, p.y - b.y}) >= 0 &&
           Cross({a.x - c.x, a.y - c.y}, {p.x - c.x, p.y - c.y}) >= 0;
  };
  int guard = 0;
  // Each round clips one ear. A counter-clockwise square gives 3, 0, 1 first and leaves 1, 2, 3
  // for the end.
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vector2 a = in[ia], b = in[ib], c = in[ic];
      if (!convex(a, b, c)) continue;
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        int v = idx[j];
        if (v == ia || v == ib || v == ic) continue;
        // The inside test includes the triangle's border, so a point repeated at a corner would
        // block a valid ear.
        if (Near(in[v], a) || Near(in[v], b) || Near(in[v], c)) continue;
        empty = !inTriangle(in[v], a, b, c);
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: what is left is given up
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

Vector2 SpriteUV(const Sprite& sprite, Vector2 local) {
  const float ppu = sprite.pixelsPerUnit();
  Rect r = sprite.rect();
  Vector2 pivot = sprite.pivot();
  // With rect x 64, pivot 16, 32 pixels per unit and local x 0.5 this is 64 + 16 + 16 = 96, or
  // 0.375 of a texture 256 wide.
  float px = r.x + pivot.x + local.x * ppu, py = r.y + pivot.y + local.y * ppu;
  float w = sprite.texture() ? static_cast<float>(sprite.texture()->width()) : r.width;
  float h = sprite.texture() ? static_cast<float>(sprite.texture()->height()) : r.height;
  return {w > 0 ? px / w : 0, h > 0 ? py / h : 0};
}

Polygon SpriteOutline(const Sprite& sprite) {
  Bounds b = sprite.bounds();
  Vector3 lo = b.min(), hi = b.max();
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

}  // namespace kiln::Slicing
