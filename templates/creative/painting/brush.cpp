#include "templates/creative/painting/brush.h"

#include <algorithm>
#include <cmath>

#include "templates/creative/painting/soft_dab.h"

namespace Vellum {

namespace {
// The half width of each row of a disc of radius r: the widest dx with dx² < r² - dy², or -1
// when the row is outside. Rows come in order, so each follows from the one before in a few
// steps (no square root per row).
class HalfWidths {
 public:
  explicit HalfWidths(int r) : rr_(static_cast<long long>(r) * r) {}
  int At(int dy) {
    const long long rest = rr_ - static_cast<long long>(dy) * dy;
    if (rest <= 0) return -1;
    if (dx_ < 0) dx_ = static_cast<int>(std::sqrt(static_cast<double>(rest - 1)));
    while (static_cast<long long>(dx_ + 1) * (dx_ + 1) < rest) ++dx_;
    while (dx_ > 0 && static_cast<long long>(dx_) * dx_ >= rest) --dx_;
    return dx_;
  }

 private:
  long long rr_;
  int dx_ = -1;
};
}  // namespace

Brush::Brush(kiln::Color color, float opacity, bool hardEdges) : opacity_(opacity), hardEdges_(hardEdges) {
  color_[0] = color.r, color_[1] = color.g, color_[2] = color.b;
  for (int k = 0; k < 3; ++k) bytes_[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(color_[k] * 255 + 1e-3f), 0, 255));
  // A soft dab keeps 90 % of what is there and adds 10 % of the paint, in whole steps of 1/255.
  for (int k = 0; k < 3; ++k)
    softAdd_[k] = static_cast<uint16_t>(std::clamp(static_cast<int>(255 * std::clamp(color_[k], 0.0f, 1.0f) + 1e-3f), 0, 255));
  for (int j = 0; j < 8; ++j) softPattern_[j] = (j & 3) == 3 ? 0 : softAdd_[j & 3];
  opaque_ = true;
  for (int a = 0; a < 256; ++a) {
    alpha_[a] = static_cast<uint8_t>(std::clamp(static_cast<int>(opacity * a + 1e-3f), 0, 255));
    opaque_ &= alpha_[a] == a;
  }
}

bool Brush::Disc(const BrushCanvas& c, float cx, float cy, int r, bool soft) const {
  if (r <= 0 || !c.pixels) return false;
  const int x0 = static_cast<int>(cx), y0 = static_cast<int>(cy);
  const int W = c.width;
  const long long n = static_cast<long long>(c.width) * c.height;
  const bool blend = soft && !hardEdges_;
  const bool visible = opacity_ > 0;
  bool changed = false;
  const SoftDabRowFn softRow = SoftDabRowBest();
  const int top = std::max(y0 - r, 0), bottom = std::min(y0 + r, c.height - 1);
  HalfWidths halfWidth(r);
  for (int y = top; y <= bottom; ++y) {
    const int dx = halfWidth.At(y - y0);
    if (dx < 0) continue;
    int xa = std::max(x0 - dx, 0), xb = std::min(x0 + dx, W - 1);
    if (xa > xb) continue;
    long long row = static_cast<long long>(y) * W;
    if (row + xb >= n) continue;
    kiln::Color32* p = c.pixels + row;
    const kiln::Color32* o = c.original + row;
    if (blend) {
      // Whole bytes: floor(0.9 v + 25.5 c) = (9 v + floor(255 c)) / 10, which vectorises.
      uint8_t* d = reinterpret_cast<uint8_t*>(p + xa);
      const uint8_t* src = reinterpret_cast<const uint8_t*>(o + xa);
      const int count = xb - xa + 1;
      uint8_t any = 0;
      if (opaque_) {
        any = softRow(d, src, count, softPattern_);
      } else {
        for (int i = 0; i < count; ++i) {
          for (int j = 0; j < 3; ++j) d[4 * i + j] = static_cast<uint8_t>((9 * d[4 * i + j] + softPattern_[j]) / 10);
          uint8_t a = src[4 * i + 3];
          d[4 * i + 3] = alpha_[a];
          any |= a;
        }
      }
      changed |= visible && any != 0;
    } else {
      const kiln::Color32 paint{bytes_[0], bytes_[1], bytes_[2], 0};
      uint8_t any = 0;
      for (int x = xa; x <= xb; ++x) {
        uint8_t oa = o[x].a;
        kiln::Color32 v = paint;
        v.a = alpha_[oa];
        p[x] = v;
        any |= oa;
      }
      changed |= visible && any != 0;
    }
  }
  return changed;
}

bool Brush::Stroke(const BrushCanvas& c, kiln::Vector2 a, kiln::Vector2 b, int width) const {
  float d = (b - a).magnitude();
  // A brush under 3 pixels would never advance along the stroke: it steps a pixel at a time.
  int step = std::max(1, width / 3);
  float n = d / step;
  bool soft = n < 1;
  bool changed = false;
  int count = soft ? 0 : static_cast<int>(std::floor(n));
  for (int k = 0; k <= count; ++k) {
    float t = soft ? 0.0f : std::min(k / n, 1.0f);
    changed |= Disc(c, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, width, soft);
  }
  return changed;
}

}  // namespace Vellum
