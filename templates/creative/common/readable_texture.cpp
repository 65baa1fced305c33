/*
 * Makes pixel copies of textures, plain or mirrored, and puts a picture on a renderer as a
 * full-size sprite. Callers can paint a copy without touching the source texture.
 */
#include "templates/creative/common/readable_texture.h"

#include <algorithm>

namespace Vellum {

std::shared_ptr<kiln::Texture2D> ReadableTexture::MakeTextureReadable(const kiln::Texture* texture) {
  if (!texture) return nullptr;
  auto copy = std::make_shared<kiln::Texture2D>(texture->width(), texture->height());
  std::copy(texture->pixels(), texture->pixels() + texture->width() * texture->height(), copy->pixels());
  copy->name = texture->name;
  copy->filterMode = texture->filterMode;
  copy->Apply();
  return copy;
}

std::shared_ptr<kiln::Texture2D> ReadableTexture::FlippedCopy(const kiln::Texture* texture, bool flipX, bool flipY) {
  if (!texture) return nullptr;
  int w = texture->width(), h = texture->height();
  auto copy = std::make_shared<kiln::Texture2D>(w, h);
  const kiln::Color32* src = texture->pixels();
  kiln::Color32* dst = copy->pixels();
  for (int y = 0; y < h; ++y) {
    // Rows and columns are mirrored by index: with h = 4 and flipY, row 0 reads row 3 and row 1
    // reads row 2.
    int sy = flipY ? h - 1 - y : y;
    for (int x = 0; x < w; ++x) dst[x + y * w] = src[(flipX ? w - 1 - x : x) + sy * w];
  }
  copy->name = texture->name;
  copy->Apply();
  return copy;
}

std::shared_ptr<kiln::Sprite> ReadableTexture::ShowWhole(kiln::SpriteRenderer& renderer,
                                                        std::shared_ptr<kiln::Texture2D> picture, float pixelsPerUnit) {
  if (!picture) return nullptr;
  // The size is read before the picture is moved into the sprite. The 0.5 pivot puts the local
  // origin at the picture's middle, as PixelPicker expects.
  float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
  auto sprite = kiln::Sprite::Create(std::move(picture), kiln::Rect(0, 0, w, h), {0.5f, 0.5f}, pixelsPerUnit);
  renderer.sprite = sprite;
  return sprite;
}

}  // namespace Vellum
