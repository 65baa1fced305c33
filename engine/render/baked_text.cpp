/*
 * Turns the text, its settings and its colour into one string key and compares it with the key of
 * the last bake. Only a different key runs the layout and rasterises into the texture.
 */
#include "engine/render/baked_text.h"

namespace kiln {

bool BakedText::Update(const std::string& text, const TextSettings& s, Color color) {
  Color32 c = Color32::From(color);
  std::string key = text;
  key += '\x1f';
  key += std::to_string(reinterpret_cast<uintptr_t>(s.font.get())) + ',' +
         std::to_string(reinterpret_cast<uintptr_t>(s.boldFont.get())) + ',' + std::to_string(s.fontSize) + ',' +
         std::to_string(static_cast<int>(s.fontStyle)) + ',' + std::to_string(static_cast<int>(s.alignment)) + ',' +
         std::to_string(static_cast<int>(s.horizontalOverflow)) + ',' + std::to_string(static_cast<int>(s.verticalOverflow)) +
         ',' + std::to_string(s.lineSpacing) + ',' + std::to_string(s.richText) + ',' + std::to_string(s.boxWidth) + ',' +
         std::to_string(s.boxHeight) + ',' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b);
  // The flag forces the first bake, whatever the key.
  if (baked_ && key == key_) return false;
  key_ = std::move(key);
  baked_ = true;
  TextSettings coloured = s;
  // Replaces the settings' own colour and bakes opaque, since alpha is not in the key.
  coloured.color = Color32{c.r, c.g, c.b, 255};
  layout_ = LayoutText(text, coloured);
  BakeText(layout_, texture_);
  return true;
}

}  // namespace kiln
