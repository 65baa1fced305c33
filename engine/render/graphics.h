// Graphics: whole-texture copies between textures and render targets.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace kiln {

struct Graphics {
  // Copies source over the whole destination, stretched bilinearly when the sizes differ; the
  // destination's pixels are replaced (alpha included). With a material the source is drawn
  // through the material's shader as its "_MainTex" instead. Like the common engines, the
  // shared_ptr form also makes dest the active render target.
  static void Blit(const Texture& source, const std::shared_ptr<RenderTexture>& dest, const Material* material = nullptr);
  static void Blit(const Texture& source, Texture& dest, const Material* material = nullptr);
  // Copies a block of pixels between textures of any kind; parts outside either are skipped.
  static void CopyTexture(const Texture& source, int srcX, int srcY, int width, int height, Texture& dest, int dstX,
                          int dstY);
};

}  // namespace kiln
