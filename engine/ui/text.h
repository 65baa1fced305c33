// Text: a UI text in its rect (TrueType through stb, DejaVu Sans by default). fontSize is in
// canvas units; the glyphs are rasterised at the size they have on the target. Overflow, wrap,
// alignment, bold, line spacing and rich colour tags as in TextSettings; best fit picks the
// largest size from resizeTextMinSize to resizeTextMaxSize whose lines fit the rect.
#pragma once

#include <string>

#include "engine/render/baked_text.h"
#include "engine/ui/graphic.h"

namespace kiln {

class Text : public Graphic {
  KILN_COMPONENT(Text, Graphic)

 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  std::shared_ptr<Font> font;  // null: DejaVu Sans

  // Size the text needs (canvas units) without wrapping, and its height wrapped to the rect.
  float preferredWidth() const;
  float preferredHeight() const;
  // The size used in the last draw (best fit may change it).
  int cachedFontSize() const { return usedSize_; }

  void Draw(const UIDrawContext& ctx) override;
  // Text that may overflow its rect is never culled by a mask.
  Rect DrawBounds() const override;
  // Width (canvas units) of a line of this text's font and size, without rich tags.
  float MeasureWidth(const std::string& line) const;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("text", &Text::text)
        .add("fontSize", &Text::fontSize)
        .add("fontStyle", &Text::fontStyle)
        .add("alignment", &Text::alignment)
        .add("horizontalOverflow", &Text::horizontalOverflow)
        .add("verticalOverflow", &Text::verticalOverflow)
        .add("lineSpacing", &Text::lineSpacing)
        .add("supportRichText", &Text::supportRichText)
        .add("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .add("resizeTextMinSize", &Text::resizeTextMinSize)
        .add("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .add("font", &Text::font);
  }

 private:
  TextSettings Settings(int pixelSize, float boxW, float boxH) const;
  int FitSize(float scale, float boxW, float boxH) const;
  BakedText baked_;
  int usedSize_ = 0;
};

}  // namespace kiln
