#pragma once
// Immediate-mode debug labels: code calls GUI::Label during a frame, and the labels are drawn in
// call order on the frame's overlay pass (over every camera), then forgotten. Rectangles are in
// screen pixels with the origin at the top-left corner and y growing downwards. A style says the
// font, size, font style, alignment and the text colour; GUI::skin().label is the default label
// style.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace kiln {

struct GUIStyleState {
  Color textColor{1, 1, 1, 1};
};

struct GUIStyle {
  std::shared_ptr<Font> font;  // null: the default font
  int fontSize = 0;            // 0: 14 pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  bool richText = true;
  GUIStyleState normal;
};

struct GUISkin {
  GUIStyle label;
};

struct GUI {
  // The skin in use; its label style is what labels without a style of their own use.
  static GUISkin& skin();
  static void Label(const Rect& position, const std::string& text);
  static void Label(const Rect& position, const std::string& text, const GUIStyle& style);

  // Draws the labels queued so far onto `screen` and forgets them (what the overlay pass does).
  static void DrawQueued(Texture& screen);
  static size_t QueuedCount();
  // Drops queued labels and puts the default skin back.
  static void ResetForTests();
};

}  // namespace kiln
