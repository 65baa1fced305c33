#pragma once
// GUIStyles: the kit's label styles for immediate-mode debug labels. label_bold_24 is a copy of
// the skin's label style, bold and 24 pixels, made on first use; changing it leaves the skin's
// own label style as it is.
#include "engine/render/gui.h"

namespace Quorvik {

struct GUIStyles {
  static kiln::GUIStyle& label_bold_24();
  static void ResetForTests();
};

// GUIUtils: drawing aids for immediate-mode labels.
struct GUIUtils {
  // The text with a one-pixel outline: four copies in the outline colour moved 1 left, right,
  // down and up, then the text in the style's own colour on top. The style's text colour is as
  // it was afterwards.
  static void OutlinedLabel(const kiln::Rect& position, const std::string& text, kiln::GUIStyle& text_style,
                            const kiln::Color& outline_color);
};

}  // namespace Quorvik
