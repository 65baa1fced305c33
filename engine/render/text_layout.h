// Text layout: turns a string (UTF-8, with optional rich tags) into placed glyphs inside a box,
// and bakes them into a texture that the rasterizer draws like a sprite.
// Rich tags: <color=#rrggbb>, <color=#rrggbbaa> or <color=name> ... </color>, <b> ... </b>
// (bold font), <i> ... </i> and <size=n> ... </size> (accepted and ignored). Anything that is not
// a well-formed tag stays as text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/texture2d.h"

namespace kiln {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
  std::shared_ptr<Font> font;     // null: DejaVu Sans (bold: DejaVu Sans Bold)
  std::shared_ptr<Font> boldFont; // null: DejaVu Sans Bold
  int fontSize = 14;              // em size in pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool richText = true;
  Color32 color{255, 255, 255, 255};  // colour of characters outside colour tags
  // Box size in pixels; 0 in a dimension means "as large as the text" (no wrap, no truncation).
  float boxWidth = 0, boxHeight = 0;
};

struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  float x = 0, y = 0;     // bitmap's bottom-left corner in box pixels (origin bottom-left)
  Color32 color{255, 255, 255, 255};  // settings colour unless a colour tag says otherwise
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  Rect box;          // (0, 0, width, height) of the box used
  Rect content;      // union of the box and every glyph bitmap, whole pixels
  Vector2 preferredSize;  // size the text needs without wrapping, pixels
  int lineCount = 0;
};

TextLayoutResult LayoutText(const std::string& text, const TextSettings& settings);

// Draws the glyphs into `out`, resized to the content rectangle (pixel (0, 0) of `out` is
// content.min()). RGB is the glyph colour, alpha the coverage times the colour's alpha.
void BakeText(const TextLayoutResult& layout, Texture2D& out);

// Text without its rich tags.
std::string StripRichTags(const std::string& text);

}  // namespace kiln
