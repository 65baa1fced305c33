// Drawing of the demo's pictures: straight-alpha RGBA pictures with their first row at the
// top, filled shapes with 4x4 coverage sampling, saved as PNG (shared by the art tools).
#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// Channels run from 0 to 1, and r, g and b are not multiplied by a.
struct RGBA {
  float r, g, b, a;
};

// Takes 0xRRGGBB; bits above the low 24 are ignored and alpha comes separately. For example,
// 0xf0a020 gives 240, 160 and 32, each divided by 255.
inline RGBA Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// A picture with its first row at the top; shapes are drawn with 4x4 coverage sampling.
class Picture {
 public:
  // Starts fully transparent. The cast comes before the multiplication so that the pixel count is
  // computed as size_t rather than int.
  Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, RGBA{0, 0, 0, 0}) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Puts c over the stored pixel, with coverage scaling its alpha. Points outside the picture are
  // ignored, so shapes may overhang the edges. Over an empty pixel the colour stays exactly c and
  // only alpha shrinks, so smooth edges pick up no dark fringe.
  void Blend(int x, int y, RGBA c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    RGBA& d = px_[static_cast<size_t>(y) * w_ + x];
    float a = c.a * coverage;
    float out = a + d.a * (1 - a);
    // Nothing visible results, and the divisions below would be by zero.
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    // Written last because the three colour lines still need the old alpha.
    d.a = out;
  }
  // Fills where inside(x, y) holds (pixel centres at +0.5), with colour per point.
  void Shape(const std::function<bool(float, float)>& inside, const std::function<RGBA(float, float)>& color) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
        if (hits) Blend(x, y, color(x + 0.5f, y + 0.5f), hits / 16.0f);
      }
  }
  // Still blends, so a translucent colour lets earlier drawing show through.
  void Fill(const std::function<RGBA(float, float)>& color) {
    Shape([](float, float) { return true; }, color);
  }
  void Circle(float cx, float cy, float r, RGBA c) {
    Shape([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, [=](float, float) { return c; });
  }
  // Both radii must be non-zero, since the test divides by their squares.
  void Ellipse(float cx, float cy, float rx, float ry, RGBA c) {
    Shape([=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; },
          [=](float, float) { return c; });
  }
  // The far edges are excluded, so rectangles sharing an edge do not both claim its sample points.
  void Rect(float x0, float y0, float x1, float y1, RGBA c) {
    Shape([=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, [=](float, float) { return c; });
  }
  void RoundRect(float x0, float y0, float x1, float y1, float r, RGBA c) {
    Shape([=](float x, float y) {
      if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
      // Finds the nearest point of the rectangle shrunk by r; only corners can lie further away
      // than r. With a 10 by 10 box and r = 3, (1, 1) maps to (3, 3) at squared distance 8 and is
      // inside, while (0.5, 0.5) gives 12.5 and is outside. The radius must not exceed half the
      // shorter side, as std::clamp needs ordered bounds.
      float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }, [=](float, float) { return c; });
  }
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, RGBA c) {
    // The sign tells which side of the line from p to q the point lies on. Accepting all
    // non-negative or all non-positive lets corners be given in either winding order.
    auto edge = [](float px, float py, float qx, float qy, float x, float y) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    Shape([=](float x, float y) {
      float e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y), e2 = edge(cx, cy, ax, ay, x, y);
      return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    }, [=](float, float) { return c; });
  }

  // Clamps before converting, so out-of-range channels cannot wrap around in a byte; 0.5 becomes
  // 128. Returns false if the PNG could not be written.
  bool Save(const std::string& path) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      bytes[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(px_[i].r, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(px_[i].g, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(px_[i].b, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(px_[i].a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
  }

 private:
  int w_, h_;
  std::vector<RGBA> px_;
};

// Clamping t keeps the result between a and b; alpha is interpolated like the colours.
inline RGBA Mix(RGBA a, RGBA b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace tools
