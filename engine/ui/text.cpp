/*
 * Lays out a string, has it rasterised at the pixel size it has on the target, and draws the
 * result as a single textured quad. Draw drives the work: it derives the scale from the canvas
 * matrix, lets FitSize pick the font size, updates baked_ in pixels, then converts the content box
 * back to canvas units. The measuring methods run the same layout with no scale, so their results
 * are in canvas units.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace kiln {

TextSettings Text::Settings(int px, float boxW, float boxH) const {
  TextSettings s;
  s.fontSize = std::max(px, 1);
  s.font = font;
  s.fontStyle = fontStyle;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.boxWidth = std::max(boxW, 0.0f);
  s.boxHeight = std::max(boxH, 0.0f);
  return s;
}

// Binary search, which relies on larger sizes not fitting once a smaller one fails. For 10 to 40
// the first try is 25; if it fits, 26 to 40 remains and 33 is next. When nothing fits, the minimum
// is returned.
int Text::FitSize(float scale, float boxW, float boxH) const {
  if (!resizeTextForBestFit) return fontSize;
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    // Tried at the pixel size, since boxW and boxH are in pixels too.
    TextLayoutResult r = LayoutText(text, Settings(static_cast<int>(std::lround(mid * scale)), boxW, boxH));
    bool fits = r.preferredSize.y <= boxH + 0.5f &&
                (horizontalOverflow == HorizontalWrapMode::Wrap ? true : r.preferredSize.x <= boxW + 0.5f);
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
      // Every wrapped line must also fit across: a single word wider than the box does not.
      for (const PlacedGlyph& g : r.glyphs) fits = fits && g.x >= -0.5f && g.x + g.glyph->width <= boxW + 1.0f;
    }
    if (fits) { best = mid; lo = mid + 1; } else { hi = mid - 1; }
  }
  return best;
}

Rect Text::DrawBounds() const {
  if (horizontalOverflow == HorizontalWrapMode::Overflow || verticalOverflow == VerticalWrapMode::Overflow)
    return Rect(-1e9f, -1e9f, 2e9f, 2e9f);
  return Graphic::DrawBounds();
}

float Text::MeasureWidth(const std::string& line) const {
  TextSettings s = Settings(fontSize, 0, 0);
  s.richText = false;
  return LayoutText(line, s).preferredSize.x;
}

float Text::preferredWidth() const { return LayoutText(text, Settings(fontSize, 0, 0)).preferredSize.x; }

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  float w = rt && horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : 0;
  return LayoutText(text, Settings(fontSize, w, 0)).preferredSize.y;
}

void Text::Draw(const UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  Rect r = rt->rect();
  const Matrix4x4& m = ctx.localToPixel;
  float scale = std::max(std::hypot(m.m[0][0], m.m[0][1]), std::hypot(m.m[1][0], m.m[1][1]));  // pixels per unit
  // Written as !(scale > 0) so that NaN is rejected too; the code below divides by scale.
  if (!(scale > 0) || !std::isfinite(scale)) return;
  float boxW = r.width * scale, boxH = r.height * scale;
  usedSize_ = FitSize(scale, boxW, boxH);
  int px = static_cast<int>(std::lround(std::clamp(usedSize_ * scale, 1.0f, 400.0f)));
  Color c = DrawColor(ctx);
  baked_.Update(text, Settings(px, boxW, boxH), c);
  const TextLayoutResult& layout = baked_.layout();
  if (layout.glyphs.empty()) return;
  // The layout box is the rect; content is placed relative to its bottom-left corner.
  float k = 1.0f / scale;
  Rect q(r.x + layout.content.x * k, r.y + layout.content.y * k, layout.content.width * k, layout.content.height * k);
  DrawParams p = Params(ctx);
  // The text colour went into the bake, so the quad is white and passes on only the alpha.
  p.color = Color(1, 1, 1, p.color.a);
  p.texture = &baked_.texture();
  Vector2 o = ProjectXY(m, q.x, q.y);
  // One corner plus two projected edges, so a rotated canvas turns the text with it.
  ctx.render->raster->DrawQuad(p, o, ProjectXY(m, q.xMax(), q.y) - o, ProjectXY(m, q.x, q.yMax()) - o, Rect(0, 0, 1, 1));
}

}  // namespace kiln

KILN_REGISTER(kiln::Text)
