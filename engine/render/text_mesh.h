// TextMesh: a text placed in the world. One em is fontSize x characterSize / 10 world units
// (fontSize 0 means 13); `anchor` is the point of the text block at the transform's origin and
// `alignment` lines up the lines inside the block. The text is rasterised at the size it has on
// the target, so it stays sharp at any zoom.
#pragma once

#include <string>

#include "engine/render/baked_text.h"
#include "engine/render/renderer.h"

namespace kiln {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
  KILN_COMPONENT(TextMesh, Renderer)

 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  Color color = Color::white();
  std::shared_ptr<Font> font;  // null: DejaVu Sans

  Bounds bounds() const override;
  void Render(const RenderContext& ctx) override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("text", &TextMesh::text)
        .add("fontSize", &TextMesh::fontSize)
        .add("characterSize", &TextMesh::characterSize)
        .add("lineSpacing", &TextMesh::lineSpacing)
        .add("anchor", &TextMesh::anchor)
        .add("alignment", &TextMesh::alignment)
        .add("fontStyle", &TextMesh::fontStyle)
        .add("richText", &TextMesh::richText)
        .add("color", &TextMesh::color)
        .add("font", &TextMesh::font);
  }

 private:
  TextSettings Settings(int pixelSize) const;
  float emUnits() const { return (fontSize > 0 ? fontSize : 13) * characterSize * 0.1f; }
  // Local rectangle of the text block (units), for bounds.
  Rect LocalRect(const TextLayoutResult& layout, float unitsPerPixel) const;
  BakedText baked_;
};

}  // namespace kiln
