/*
 * Allocates pixel storage and takes filtered samples from it. Sampling passes texel coordinates
 * through WrapTexel before indexing, so the wrap mode decides what lies beyond the edges. Allocate
 * replaces the pixels and advances the version together, which lets caches notice the new
 * contents.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <cmath>
#include <string>

#include "engine/platform/debug.h"

namespace kiln {

int Texture::NextId() {
  static std::atomic<int> next{1};
  return next++;
}

void Texture::Allocate(int width, int height, Color32 fill) {
  width = width > 0 ? width : 0;
  height = height > 0 ? height : 0;
  if (width > kMaxTextureSize || height > kMaxTextureSize) {
    Debug::LogError("Texture: " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
                    std::to_string(kMaxTextureSize) + " pixels a side; cut to it");
    width = std::min(width, kMaxTextureSize);
    height = std::min(height, kMaxTextureSize);
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
  ++version_;
}

int WrapTexel(int i, int size, TextureWrapMode mode) {
  if (size <= 0) return 0;
  switch (mode) {
    case TextureWrapMode::Repeat: {
      int r = i % size;
      return r < 0 ? r + size : r;
    }
    case TextureWrapMode::Mirror: {
      // With size 4 the period is 8: i = 4 reads texel 3 again, i = 5 reads 2, and i = -1 becomes
      // 7 and reads 0.
      int period = size * 2;
      int r = i % period;
      if (r < 0) r += period;
      return r < size ? r : period - 1 - r;
    }
    case TextureWrapMode::MirrorOnce: {
      // Reflects once about the left edge, so -1 reads 0 and -3 reads 2. With size 4, -6 becomes 5
      // and holds at texel 3.
      if (i < 0) i = -1 - i;
      return i < size ? i : size - 1;
    }
    case TextureWrapMode::Clamp:
    default:
      return i < 0 ? 0 : (i >= size ? size - 1 : i);
  }
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ <= 0 || height_ <= 0) return Color::clear();
  // Shifts to coordinates where texel centres are whole numbers. At width 4, u = 0.5 gives fx =
  // 1.5, an even blend of columns 1 and 2; u = 0 gives -0.5, so column -1 takes half the weight
  // and needs wrapping.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  if (filterMode == FilterMode::Point) {
    // Adding 0.5 undoes the centre shift and leaves the texel that contains u.
    int x = WrapTexel(static_cast<int>(std::floor(fx + 0.5f)), width_, wrapMode);
    int y = WrapTexel(static_cast<int>(std::floor(fy + 0.5f)), height_, wrapMode);
    return pixels_[x + static_cast<size_t>(y) * width_].ToColor();
  }
  float x0f = std::floor(fx), y0f = std::floor(fy);
  float tx = fx - x0f, ty = fy - y0f;
  int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  int xa = WrapTexel(x0, width_, wrapMode), xb = WrapTexel(x0 + 1, width_, wrapMode);
  int ya = WrapTexel(y0, height_, wrapMode), yb = WrapTexel(y0 + 1, height_, wrapMode);
  auto at = [&](int x, int y) { return pixels_[x + static_cast<size_t>(y) * width_].ToColor(); };
  Color c00 = at(xa, ya), c10 = at(xb, ya), c01 = at(xa, yb), c11 = at(xb, yb);
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  return mix(mix(c00, c10, tx), mix(c01, c11, tx), ty);
}

}  // namespace kiln
