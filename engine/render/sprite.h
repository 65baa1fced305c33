// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are assets:
// in scene files a sprite is a path string (a whole-texture sprite, pivot in the centre, 100
// pixels per unit) or an object {"texture": path, "rect": [x, y, w, h], "pivot": [px, py],
// "pixelsPerUnit": n, "border": [left, bottom, right, top]} with the rect and border in pixels
// (bottom-left origin) and the pivot normalised. The border is used by sliced UI images.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"
#include "engine/render/texture2d.h"

namespace kiln {

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // pivot is normalised (0..1 of the rect; (0.5, 0.5) is the centre). A rect outside the
  // texture is cut to it; pixelsPerUnit <= 0 becomes 100 (both with a log line).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  // Whole-texture sprite of a PNG file (placeholder when missing or corrupt).
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& path, float pixelsPerUnit = 100.0f);

  // Scene-file forms (see above). Bad values log a line and give a placeholder sprite.
  static std::shared_ptr<Sprite> FromAssetJson(const Json& j, FieldContext& ctx);
  // The same asset: one object, or the same region of one texture loaded from the same path
  // (each scene-file mention of a picture makes its own Sprite object).
  static bool SameAsset(const Sprite* a, const Sprite* b);
  Json ToAssetJson() const;

  std::string name;
  // Asset path the sprite was loaded from (relative to the data folder), empty when made in code.
  std::string assetPath;

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // Pivot in pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  Vector2 normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Widths of the unstretched edges for sliced drawing, pixels: x left, y bottom, z right, w top.
  Vector4 border;
  // Local bounds in units (the pivot at the origin), z extent 0.
  Bounds bounds() const;
  // Size in units.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace kiln
