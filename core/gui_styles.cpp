/*
 * Builds the bold label style once from the current skin, and draws outlined text by repeated
 * Label calls. The style sits in a function-local optional shared by its callers, so a change made
 * by one is seen by the others until ResetForTests drops it.
 */
#include "core/gui_styles.h"

#include <optional>

namespace Quorvik {
namespace {
std::optional<kiln::GUIStyle>& BoldLabel() {
  static std::optional<kiln::GUIStyle> style;
  return style;
}
}  // namespace

kiln::GUIStyle& GUIStyles::label_bold_24() {
  std::optional<kiln::GUIStyle>& style = BoldLabel();
  if (!style) {
    style = kiln::GUI::skin().label;
    style->fontStyle = kiln::FontStyle::Bold;
    style->fontSize = 24;
  }
  return *style;
}

void GUIStyles::ResetForTests() { BoldLabel().reset(); }

void GUIUtils::OutlinedLabel(const kiln::Rect& position, const std::string& text, kiln::GUIStyle& text_style,
                             const kiln::Color& outline_color) {
  kiln::Color remembered = text_style.normal.textColor;
  text_style.normal.textColor = outline_color;
  const float offsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};  // left, right, down, up (y grows down)
  for (const auto& o : offsets)
    kiln::GUI::Label(kiln::Rect(position.x + o[0], position.y + o[1], position.width, position.height), text, text_style);
  // The colour is put back before the last draw, which needs it for the text on top.
  text_style.normal.textColor = remembered;
  kiln::GUI::Label(position, text, text_style);
}

}  // namespace Quorvik

#include "core/kit_service.h"
QUORVIK_KIT_SERVICE(GUIStyles, {.name = "GUIStyles", .order = 0, .reset = [] { Quorvik::GUIStyles::ResetForTests(); }})
