// Small inline pixel operations shared by the shaders: rounding divide by 255, alpha blending
// and integer bilinear fetches. Header-only so the span loops inline them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace kiln::pixel {

// x / 255 rounded, exact for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// floor and ceil to int of a finite value inside the int range, inline (no maths library call
// in span loops).
inline int FloorToInt(double x) {
  int i = static_cast<int>(x);
  return i - (x < i);
}
inline int CeilToInt(double x) {
  int i = static_cast<int>(x);
  return i + (x > i);
}

inline uint32_t Pack(Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;
}
inline Color32 Unpack(uint32_t v) {
  Color32 c;
  std::memcpy(static_cast<void*>(&c), &v, 4);
  return c;
}

// Sets n pixels to c as whole 32-bit words, which the compiler turns into wide stores (a fill
// of the four-byte struct itself stays one store per pixel).
inline void Fill(Color32* p, size_t n, Color32 c) {
  const uint32_t v = Pack(c);
  auto* w = reinterpret_cast<uint32_t*>(p);
  for (size_t i = 0; i < n; ++i) w[i] = v;
}

// Source-over blend of straight-alpha colours: colour = src * a + dst * (1 - a),
// alpha = a + dstA * (1 - a).
inline void BlendOver(Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a >= 255) {
    d = Color32{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
    return;
  }
  uint32_t ia = 255 - a;
  d.r = static_cast<uint8_t>(Div255(r * a + d.r * ia));
  d.g = static_cast<uint8_t>(Div255(g * a + d.g * ia));
  d.b = static_cast<uint8_t>(Div255(b * a + d.b * ia));
  d.a = static_cast<uint8_t>(a + Div255(d.a * ia));
}
inline void BlendOver(Color32& d, Color32 s) { BlendOver(d, s.r, s.g, s.b, s.a); }

// Linear mix of two packed pixels, weight w in 0..256 for b. Two channels per 32-bit lane pair.
inline uint32_t Lerp32(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  return rb | (ag << 8);
}

// Bilinear fetch at 16.16 fixed-point texel coordinates (already offset by half a texel),
// clamped to the texel rectangle [x0, x1) x [y0, y1).
inline uint32_t FetchBilinear(const uint32_t* tex, int stride, int fx, int fy, int x0, int y0, int x1, int y1) {
  int ix = fx >> 16, iy = fy >> 16;
  uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 0xFF, wy = (static_cast<uint32_t>(fy) >> 8) & 0xFF;
  int xa = std::clamp(ix, x0, x1 - 1), xb = std::clamp(ix + 1, x0, x1 - 1);
  int ya = std::clamp(iy, y0, y1 - 1), yb = std::clamp(iy + 1, y0, y1 - 1);
  const uint32_t* ra = tex + static_cast<ptrdiff_t>(ya) * stride;
  const uint32_t* rb = tex + static_cast<ptrdiff_t>(yb) * stride;
  uint32_t top = Lerp32(ra[xa], ra[xb], wx), bot = Lerp32(rb[xa], rb[xb], wx);
  return Lerp32(top, bot, wy);
}

inline uint32_t FetchPoint(const uint32_t* tex, int stride, int fx, int fy, int x0, int y0, int x1, int y1) {
  int ix = std::clamp((fx + 0x8000) >> 16, x0, x1 - 1), iy = std::clamp((fy + 0x8000) >> 16, y0, y1 - 1);
  return tex[static_cast<ptrdiff_t>(iy) * stride + ix];
}

}  // namespace kiln::pixel
