// BakedText: a text laid out and rasterised into a texture, rebuilt only when the text, its
// settings or its colour (red, green, blue) change. Alpha is left to the draw's tint, so fades
// do not rebuild. Untagged characters take `color`, colour tags their own colour.
#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/render/texture2d.h"

namespace kiln {

class BakedText {
 public:
  // Returns true when the texture was rebuilt.
  bool Update(const std::string& text, const TextSettings& settings, Color color);
  const Texture2D& texture() const { return texture_; }
  const TextLayoutResult& layout() const { return layout_; }

 private:
  std::string key_;
  bool baked_ = false;
  Texture2D texture_{1, 1};
  TextLayoutResult layout_;
};

}  // namespace kiln
