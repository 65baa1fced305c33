// SpriteRenderer: draws a sprite at its transform, tinted by `color` (alpha fades it), mirrored
// by flipX / flipY about the pivot.
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace kiln {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };  // Sliced and Tiled draw as Simple

class SpriteRenderer : public Renderer {
  KILN_COMPONENT(SpriteRenderer, Renderer)

 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  Bounds bounds() const override;
  void Render(const RenderContext& ctx) override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sprite", &SpriteRenderer::sprite)
        .add("color", &SpriteRenderer::color)
        .add("flipX", &SpriteRenderer::flipX)
        .add("flipY", &SpriteRenderer::flipY)
        .add("drawMode", &SpriteRenderer::drawMode);
  }
};

// Draws a sprite with a local-to-target-pixel matrix (shared by sprite renderers and masks).
// Local space is sprite units with the pivot at the origin.
void DrawSprite(Rasterizer& raster, const DrawParams& params, const Sprite& sprite, const Matrix4x4& localToPixel,
                bool flipX, bool flipY);
// The sprite's quad in target pixels: origin and edge vectors, plus its texture rectangles.
struct SpriteQuad {
  Vector2 origin, ex, ey;
  Rect uv;
  int texX0, texY0, texX1, texY1;
};
SpriteQuad SpriteQuadFor(const Sprite& sprite, const Matrix4x4& localToPixel, bool flipX, bool flipY);

}  // namespace kiln
