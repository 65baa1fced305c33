// ReadableTexture: CPU copies of pictures that the creative templates read and paint, and the
// sprite that shows such a copy.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace Vellum {

class ReadableTexture {
 public:
  // A new picture of the texture's size with its pixels (nullptr for none).
  static std::shared_ptr<kiln::Texture2D> MakeTextureReadable(const kiln::Texture* texture);
  // A copy mirrored left to right and/or top to bottom.
  static std::shared_ptr<kiln::Texture2D> FlippedCopy(const kiln::Texture* texture, bool flipX, bool flipY);
  // Gives the renderer a new sprite over the whole picture, pivot (0.5, 0.5), at `pixelsPerUnit`.
  static std::shared_ptr<kiln::Sprite> ShowWhole(kiln::SpriteRenderer& renderer,
                                                 std::shared_ptr<kiln::Texture2D> picture, float pixelsPerUnit);
};

}  // namespace Vellum
