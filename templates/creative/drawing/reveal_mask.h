// RevealMask: a picture shown only where a mask has been painted. Stamps are capsules (the
// circle at the tool point and the bar joining it to the previous point) that paint the mask
// in (drawing) or out (rubbing); the shown picture is the picture where the mask is painted and
// transparent black elsewhere. Everything is CPU pixels: the shown picture is a texture that
// the layer's own sprite renderer draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"

namespace kiln {
class GameObject;
class SpriteRenderer;
}  // namespace kiln

namespace Vellum {

class RevealMask {
 public:
  // The picture's pixels are copied; the mask starts all out (nothing shown) or all in.
  void Start(const kiln::Texture2D& picture, bool shownAtStart);
  // Paints (in) or rubs (out) every pixel within `radius` pixels of the segment a-b (picture
  // pixel coordinates, centres at +0.5); returns whether any pixel changed.
  bool Stamp(kiln::Vector2 a, kiln::Vector2 b, float radius, bool in);
  void Fill(bool in);

  const std::shared_ptr<kiln::Texture2D>& shown() const { return shown_; }
  const std::vector<kiln::Color32>& picture() const { return picture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool IsIn(int x, int y) const { return mask_[static_cast<size_t>(y) * width_ + x] != 0; }

 private:
  void Compose(int x0, int y0, int x1, int y1);
  int width_ = 0, height_ = 0;
  std::vector<kiln::Color32> picture_;
  std::vector<uint8_t> mask_;
  std::shared_ptr<kiln::Texture2D> shown_;
};

// Lays a draw or erase layer over its reference picture (its place, turn and unmirrored
// scale), shows the mask's picture on the layer's own sprite renderer in the picture's sorting
// place, and hides the reference. The layer's renderer is returned.
kiln::SpriteRenderer* ShowOverReference(kiln::GameObject& layer, kiln::GameObject& reference,
                                        const kiln::SpriteRenderer& referenceRenderer, const RevealMask& mask,
                                        float pixelsPerUnit);

}  // namespace Vellum
