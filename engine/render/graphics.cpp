/*
 * Overwrites a destination texture's pixel array in place, then calls MarkChanged on it. The
 * shared_ptr Blit hands over to the Texture one, which draws through a shader, clears, copies or
 * resamples; CopyTexture moves a block at its original scale.
 */
#include "engine/render/graphics.h"

#include <cmath>
#include <cstring>

#include "engine/render/rasterizer.h"

namespace kiln {

void Graphics::Blit(const Texture& source, const std::shared_ptr<RenderTexture>& dest, const Material* material) {
  // A null destination leaves the active render target as it was.
  if (!dest) return;
  Blit(source, *dest, material);
  RenderTexture::set_active(dest);
}

void Graphics::Blit(const Texture& source, Texture& dest, const Material* material) {
  if (&source == &dest && !material) return;
  const int dw = dest.width(), dh = dest.height(), sw = source.width(), sh = source.height();
  if (dw <= 0 || dh <= 0) return;
  if (material) {
    Rasterizer r(dest);
    DrawParams p;
    p.texture = &source;
    p.shader = material->shader();
    p.material = material;
    p.color = material->HasProperty("_Color") ? material->color() : Color::white();
    r.DrawQuad(p, {0, 0}, {static_cast<float>(dw), 0}, {0, static_cast<float>(dh)}, Rect(0, 0, 1, 1));
    dest.MarkChanged();
    return;
  }
  Color32* out = dest.pixels();
  // An empty source has nothing to sample, so the destination becomes fully transparent.
  if (sw <= 0 || sh <= 0) {
    std::fill(out, out + static_cast<size_t>(dw) * dh, Color32{0, 0, 0, 0});
  } else if (sw == dw && sh == dh) {
    std::memcpy(out, source.pixels(), static_cast<size_t>(dw) * dh * sizeof(Color32));
  } else {
    // Adding 0.5 samples at pixel centres: with dw = 4, columns 0 and 3 read u = 0.125 and 0.875.
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        out[x + static_cast<size_t>(y) * dw] = SampleTexture(source, (x + 0.5f) / dw, (y + 0.5f) / dh);
  }
  dest.MarkChanged();
}

void Graphics::CopyTexture(const Texture& src, int sx, int sy, int w, int h, Texture& dst, int dx, int dy) {
  Color32* out = dst.pixels();
  for (int j = 0; j < h; ++j) {
    int ry = sy + j, ty = dy + j;
    if (ry < 0 || ry >= src.height() || ty < 0 || ty >= dst.height()) continue;
    // Clipping skips pixels without shifting the rest: with sx = -2 and dx = 0, the first pixel
    // written is column 2, from source column 0.
    for (int i = 0; i < w; ++i) {
      int rx = sx + i, tx = dx + i;
      if (rx < 0 || rx >= src.width() || tx < 0 || tx >= dst.width()) continue;
      out[tx + static_cast<size_t>(ty) * dst.width()] = src.pixels()[rx + static_cast<size_t>(ry) * src.width()];
    }
  }
  dst.MarkChanged();
}

}  // namespace kiln
