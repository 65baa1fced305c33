#include "engine/anim/polygon_slice.h"

#include <algorithm>
#include <cmath>

namespace kiln::Slicing {

namespace {

constexpr float kEps = 1e-5f;
constexpr size_t kMaxPieces = 512;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps; }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
  float dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A place where the path meets the boundary: along the path (segment index + fraction) and
// along the boundary (edge index + fraction).
struct Crossing {
  float pathAt;
  int edge;
  float edgeAt;
  Vector2 point;
};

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

// The vertices met walking the boundary forward from position a to position b (both strictly
// inside edges or at their starts), not counting the ends.
void Walk(const Polygon& poly, const Crossing& a, const Crossing& b, Polygon& out) {
  const int n = static_cast<int>(poly.size());
  int count = (b.edge - a.edge + n) % n;
  if (b.edge == a.edge && b.edgeAt < a.edgeAt) count = n;
  for (int i = 1; i <= count; ++i) out.push_back(poly[(a.edge + i) % n]);
}

Polygon Compact(const Polygon& p) {
  Polygon out;
  for (Vector2 v : p)
    if (out.empty() || !Near(out.back(), v)) out.push_back(v);
  while (out.size() > 1 && Near(out.front(), out.back())) out.pop_back();
  return out;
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

float SignedArea(const Polygon& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()];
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
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::vector<Polygon> Cut(const Polygon& polygon, const std::vector<Vector2>& rawPath) {
  Polygon whole = Clean(polygon);
  std::vector<Vector2> path;
  for (Vector2 v : rawPath)  // segments without length are left out
    if (Finite(v) && (path.empty() || !Near(path.back(), v))) path.push_back(v);
  if (whole.empty() || path.size() < 2) return {};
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

std::vector<int> Triangulate(const Polygon& in) {
  std::vector<int> out;
  const int n = static_cast<int>(in.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  if (SignedArea(in) < 0) std::reverse(idx.begin(), idx.end());
  auto convex = [&](Vector2 a, Vector2 b, Vector2 c) { return Cross({b.x - a.x, b.y - a.y}, {c.x - b.x, c.y - b.y}) > 0; };
  auto inTriangle = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross({b.x - a.x, b.y - a.y}, {p.x - a.x, p.y - a.y}) >= 0 && Cross({c.x - b.x, c.y - b.y}, {p.x - b.x, p.y - b.y}) >= 0 &&
           Cross({a.x - c.x, a.y - c.y}, {p.x - c.x, p.y - c.y}) >= 0;
  };
  int guard = 0;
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
