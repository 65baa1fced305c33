#include "engine/physics/sprite_outline.h"

#include <algorithm>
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

}  // namespace kiln
