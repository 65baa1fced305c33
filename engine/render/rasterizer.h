// The software rasterizer: draws affine quads (sprites, glyph blocks) and triangle meshes into a
// texture's pixels. Coordinates are target pixels with the origin at the bottom-left (see
// texture.h); pixel (x, y) is covered when its centre (x + 0.5, y + 0.5) is inside the shape.
// Shared edges of neighbouring triangles or quads are drawn once. Every row is cut to the clip
// rectangle and the shape before the shader runs on the remaining span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/rotated_quad.h"
#include "engine/render/unrotated_quad.h"

namespace kiln {

class Material;

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

struct RasterVertex {
  Vector2 position;  // target pixels
  Vector2 uv;        // texture coordinates 0..1
  Color color = Color::white();
};

struct DrawParams {
  const Texture* texture = nullptr;    // null draws untextured (white)
  const Shader* shader = nullptr;      // null is Sprites/Default
  const Material* material = nullptr;  // handed to the shader
  Color color = Color::white();        // multiplies the vertex colours
  // Texel rectangle [x0, x1) x [y0, y1) that sampling stays inside; x1 < 0 means the whole texture.
  int texX0 = 0, texY0 = 0, texX1 = -1, texY1 = -1;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
};

class Rasterizer {
 public:
  explicit Rasterizer(Texture& target);

  int width() const { return width_; }
  int height() const { return height_; }

  // Limits drawing to [x0, x1) x [y0, y1), cut to the target.
  void SetClip(int x0, int y0, int x1, int y1);
  // The clip rectangle in force (UI masks narrow it and put it back).
  void GetClip(int& x0, int& y0, int& x1, int& y1) const { x0 = clipX0_; y0 = clipY0_; x1 = clipX1_; y1 = clipY1_; }
  // One byte per target pixel (non-zero = inside a sprite mask), or null for no mask.
  void SetMask(const uint8_t* mask) { mask_ = mask; }
  const uint8_t* mask() const { return mask_; }

  // Parallelogram with corners origin, origin + ex, origin + ex + ey and origin + ey; texture
  // coordinates go from uv.min() at origin to uv.max() at the opposite corner.
  void DrawQuad(const DrawParams& params, Vector2 origin, Vector2 ex, Vector2 ey, Rect uv);
  // Triangles given by index triples into the vertices; out-of-range indices are skipped.
  void DrawTriangles(const DrawParams& params, const RasterVertex* vertices, size_t vertexCount, const int* indices,
                     size_t indexCount);
  // Fills the clip rectangle with a colour (no blending).
  void Clear(Color32 color);

  // Marks (sets to 1) every mask byte whose pixel centre is inside the parallelogram and where the
  // texture's alpha there is above the cutoff. `mask` has one byte per target pixel.
  void WriteMask(uint8_t* mask, const Texture& texture, Vector2 origin, Vector2 ex, Vector2 ey, Rect uv,
                 float alphaCutoff, int texX0, int texY0, int texX1, int texY1);

 private:
  // Hidden: called once per row, directly rather than through the library's call table.
  [[gnu::visibility("hidden")]] void EmitSpan(const DrawParams& p, const Shader& shader, ShaderSpan span);

  Color32* pixels_;
  int width_, height_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  const uint8_t* mask_ = nullptr;
  UnrotatedQuad unrotated_;  // tables of the unrotated quad being drawn, kept for the next
  RotatedQuad rotated_;      // the batch of rows of the rotated quad being drawn
};

}  // namespace kiln
