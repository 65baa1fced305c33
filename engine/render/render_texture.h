// RenderTexture: a texture that cameras and blits draw into. Its pixels are ordinary memory
// (pixel origin bottom-left, see texture.h) and read back with Texture2D::ReadPixels.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace kiln {

enum class RenderTextureFormat { ARGB32, Default };

class RenderTexture : public Texture {
 public:
  // A new target is transparent black.
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int depth = 0;  // kept for callers; the rasterizer orders by sorting, not by a depth buffer
  RenderTextureFormat format = RenderTextureFormat::ARGB32;

  // Always created (memory is allocated with the object); kept for callers' symmetry.
  bool Create() { return true; }
  bool IsCreated() const { return true; }
  void Release() {}
  void DiscardContents() {}

  void Clear(Color32 color);
  void Clear(const Color& color) { Clear(Color32::From(color)); }
  // Changes the size; the pixels become transparent black.
  void SetSize(int width, int height);

  // The target that ReadPixels reads and blits write to by default; null means the screen.
  static std::shared_ptr<RenderTexture> active();
  static void set_active(std::shared_ptr<RenderTexture> target);
  // The frame that RenderSystem rendered last (the screen), or null before the first frame.
  static std::shared_ptr<RenderTexture> screen();
  static void SetScreen(std::shared_ptr<RenderTexture> target);
  // active(), else screen(), else null.
  static const Texture* activeOrScreen();

  // Temporary targets come from a small pool: a released target of the same size is reused
  // (its old pixels stay until drawn over). Releasing one that is not from the pool is ignored.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
  static void ReleaseAllTemporary();
  static int temporaryPoolSize();  // released targets kept for reuse
};

}  // namespace kiln
