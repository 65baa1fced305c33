// Texture: a block of RGBA8 pixels in memory, the common base of Texture2D and RenderTexture.
//
// Pixel convention, used by every texture, render target, screen and read-back of the engine:
//   pixel (x, y) is stored at index x + y * width, and y = 0 is the BOTTOM row (x = 0 the left
//   column), as in the common component engines. Texture coordinates (u, v) run 0..1 with (0, 0)
//   the bottom-left corner of pixel (0, 0) and (1, 1) the top-right corner of the last pixel;
//   pixel (x, y) has its centre at ((x + 0.5) / width, (y + 0.5) / height). Screen points use
//   the same rule in pixels: (0, 0) is the bottom-left corner of the screen.
//   PNG files keep their top row first, so PNG decode and encode flip the rows; the window flips
//   when it presents. Nothing else ever flips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kiln {

// Largest width or height of a texture; larger requests are cut to it with a log line.
constexpr int kMaxTextureSize = 8192;

enum class FilterMode { Point, Bilinear, Trilinear };  // Trilinear samples as Bilinear (no mipmaps)
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture {
 public:
  Texture() = default;
  virtual ~Texture() = default;
  // A copy has the same pixels and settings and an id of its own.
  Texture(const Texture& o)
      : name(o.name), filterMode(o.filterMode), wrapMode(o.wrapMode), width_(o.width_), height_(o.height_),
        pixels_(o.pixels_) {}
  Texture& operator=(const Texture& o) {
    name = o.name; filterMode = o.filterMode; wrapMode = o.wrapMode;
    width_ = o.width_; height_ = o.height_; pixels_ = o.pixels_; ++version_;
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 texelSize() const { return {width_ > 0 ? 1.0f / width_ : 0.0f, height_ > 0 ? 1.0f / height_ : 0.0f}; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  // Clamp by default: sprites are the normal case and must not bleed across their edges.
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // Raw rows, bottom row first (see above). Size width * height.
  Color32* pixels() { return pixels_.data(); }
  const Color32* pixels() const { return pixels_.data(); }

  // Filtered sample at texture coordinates (u, v), following filterMode and wrapMode.
  Color GetPixelBilinear(float u, float v) const;

  // Bumped whenever the pixels change through Apply, a render or a blit; caches compare it.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Unique id, stable for the life of the texture.
  int GetInstanceID() const { return id_; }

 protected:
  void Allocate(int width, int height, Color32 fill);

  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
  uint64_t version_ = 0;

 private:
  static int NextId();
  int id_ = NextId();
};

// Wraps or clamps an integer texel coordinate into 0..size-1 by the wrap mode.
int WrapTexel(int i, int size, TextureWrapMode mode);

}  // namespace kiln
