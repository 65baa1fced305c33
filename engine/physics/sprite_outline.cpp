#include "engine/physics/sprite_outline.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <cmath>

#include "engine/physics/geometry2d.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace kiln {

std::shared_ptr<Sprite> SpriteOutline::SpriteOf(const GameObject* go) {
  if (!go) return nullptr;
  auto* sr = go->GetComponent<SpriteRenderer>();
  return sr ? sr->sprite : nullptr;
}

std::vector<Vector2> SpriteOutline::Fit(const Sprite& sprite, float alphaThreshold) {
  const auto& tex = sprite.texture();
  if (!tex) return {};
  Rect r = sprite.rect();
  int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  int w = int(std::lround(r.width)), h = int(std::lround(r.height));
  auto a8 = uint8_t(std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f);
  // Corners of the opaque pixels at the left and right ends of each row: their hull is the
  // hull of every opaque pixel.
  std::vector<Vector2> corners;
  for (int y = 0; y < h; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (tex->GetPixel32(x0 + x, y0 + y).a > a8) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    corners.push_back({float(first), float(y)});
    corners.push_back({float(first), float(y + 1)});
    corners.push_back({float(last + 1), float(y)});
    corners.push_back({float(last + 1), float(y + 1)});
  }
  if (corners.empty()) return {};
  auto hull = ConvexHull(corners);
  // Cut corners worth less than a pixel and keep the piece count small.
  SimplifyHull(hull, 1.0f, 3, 24);
  Vector2 pivot = sprite.pivot();
  float ppu = sprite.pixelsPerUnit();
  for (auto& p : hull) p = (p - pivot) / ppu;
  return hull;
}

namespace {

// Douglas-Peucker on the open chain pts[a..b] (inclusive), marking points to keep.
void Simplify(const std::vector<Vector2>& pts, size_t a, size_t b, float tol, std::vector<char>& keep) {
  if (b <= a + 1) return;
  Vector2 d = pts[b] - pts[a];
  float len = d.magnitude();
  size_t best = a;
  float bestDist = -1;
  for (size_t i = a + 1; i < b; ++i) {
    Vector2 v = pts[i] - pts[a];
    float dist = len > 1e-6f ? std::fabs(d.x * v.y - d.y * v.x) / len : v.magnitude();
    if (dist > bestDist) { bestDist = dist; best = i; }
  }
  if (bestDist <= tol) return;
  keep[best] = 1;
  Simplify(pts, a, best, tol, keep);
  Simplify(pts, best, b, tol, keep);
}

}  // namespace

std::vector<std::vector<Vector2>> SpriteOutline::Trace(const Sprite& sprite, float alphaThreshold) {
  const auto& tex = sprite.texture();
  if (!tex) return {};
  Rect r = sprite.rect();
  int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  int w = int(std::lround(r.width)), h = int(std::lround(r.height));
  if (w <= 0 || h <= 0) return {};
  auto a8 = uint8_t(std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f);
  std::vector<char> solid(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) solid[size_t(y) * w + x] = tex->GetPixel32(x0 + x, y0 + y).a > a8;
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x]; };
  // Pixel sides between opaque and clear, directed with the opaque pixel on the left.
  struct Edge { int x0, y0, x1, y1; bool used; };
  std::vector<Edge> edges;
  // Outgoing sides per lattice point (at most two), only for points on a boundary.
  std::unordered_map<size_t, std::array<int, 2>> from;
  auto vid = [&](int x, int y) { return size_t(y) * size_t(w + 1) + size_t(x); };
  auto add = [&](int ax, int ay, int bx, int by) {
    auto [it, fresh] = from.try_emplace(vid(ax, ay), std::array<int, 2>{-1, -1});
    it->second[it->second[0] < 0 ? 0 : 1] = int(edges.size());
    edges.push_back({ax, ay, bx, by, false});
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!at(x, y)) continue;
      if (!at(x, y - 1)) add(x, y, x + 1, y);
      if (!at(x + 1, y)) add(x + 1, y, x + 1, y + 1);
      if (!at(x, y + 1)) add(x + 1, y + 1, x, y + 1);
      if (!at(x - 1, y)) add(x, y + 1, x, y);
    }
  std::vector<std::vector<Vector2>> loops;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<Vector2> loop;
    int e = int(start);
    while (e >= 0 && !edges[size_t(e)].used) {
      Edge& cur = edges[size_t(e)];
      cur.used = true;
      loop.push_back({float(cur.x0), float(cur.y0)});
      // At a corner where two islands touch, turn right so the islands stay apart.
      int next = -1;
      int dx = cur.x1 - cur.x0, dy = cur.y1 - cur.y0;
      auto out = from.find(vid(cur.x1, cur.y1));
      for (int cand : out == from.end() ? std::array<int, 2>{-1, -1} : out->second) {
        if (cand < 0 || edges[size_t(cand)].used) continue;
        int ndx = edges[size_t(cand)].x1 - edges[size_t(cand)].x0, ndy = edges[size_t(cand)].y1 - edges[size_t(cand)].y0;
        bool right = dx * ndy - dy * ndx < 0;
        if (next < 0 || right) next = cand;
      }
      e = next;
    }
    if (loop.size() < 3 || SignedArea2(loop) <= 0) continue;  // holes run clockwise
    // Simplify within a pixel, splitting the closed loop at its first and farthest points.
    size_t far = 0;
    for (size_t i = 1; i < loop.size(); ++i)
      if ((loop[i] - loop[0]).sqrMagnitude() > (loop[far] - loop[0]).sqrMagnitude()) far = i;
    std::vector<Vector2> closed = loop;
    closed.push_back(loop[0]);
    std::vector<char> keep(closed.size(), 0);
    keep[0] = keep[far] = keep[closed.size() - 1] = 1;
    Simplify(closed, 0, far, 1.0f, keep);
    Simplify(closed, far, closed.size() - 1, 1.0f, keep);
    std::vector<Vector2> simple;
    for (size_t i = 0; i + 1 < closed.size(); ++i)
      if (keep[i]) simple.push_back(closed[i]);
    if (simple.size() < 3 || std::fabs(SignedArea2(simple)) < 2.0f) continue;
    loops.push_back(std::move(simple));
  }
  std::sort(loops.begin(), loops.end(),
            [](const std::vector<Vector2>& a, const std::vector<Vector2>& b) { return SignedArea2(a) > SignedArea2(b); });
  if (loops.size() > 16) loops.resize(16);  // specks beyond the sixteen largest islands are left out
  Vector2 pivot = sprite.pivot();
  float ppu = sprite.pixelsPerUnit();
  for (auto& loop : loops)
    for (auto& p : loop) p = (p - pivot) / ppu;
  return loops;
}

}  // namespace kiln
