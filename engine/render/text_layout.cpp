/*
 * Lays out rich text as positioned glyphs and bakes such a layout into a texture. Parse decodes
 * UTF-8 and tags into a flat list of styled characters; LayoutText measures these, breaks them
 * into lines of index ranges, aligns the lines in the box and places a glyph for each visible
 * character. BakeText then writes the glyphs' coverage into a texture the size of the layout's
 * content rectangle. Layout coordinates have y pointing up, so lines go down from the top by
 * subtraction.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kiln {

namespace {

struct StyledChar {
  uint32_t cp;
  Color32 color;
  bool bold;
};

// Reads one code point at i and moves i past it. Every path, errors included, advances i by at
// least one byte, which is what ends Parse's loop. The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) { ++i; return 0xFFFD; }
  uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  // A sequence cut off by the end of the string becomes one replacement character and uses up the
  // rest.
  if (extra > 0 && i + extra >= s.size()) { i = s.size(); return 0xFFFD; }
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    // Stops on the offending byte without consuming it, so that it is decoded afresh as the start
    // of the next character.
    if ((c & 0xC0) != 0x80) { i += k; return 0xFFFD; }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool ParseHexColor(const std::string& v, Color32& out) {
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  // Checking every digit first keeps std::stoi below from throwing or accepting a partial number.
  for (size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(v.substr(at, 2), nullptr, 16)); };
  out = {byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : static_cast<uint8_t>(255)};
  return true;
}

// Matches exact lower-case names only; like ParseHexColor, it leaves out untouched when it returns
// false.
bool NamedColor(const std::string& n, Color32& out) {
  static const std::pair<const char*, Color32> names[] = {
      {"red", {255, 0, 0, 255}},      {"green", {0, 128, 0, 255}},   {"blue", {0, 0, 255, 255}},
      {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"yellow", {255, 255, 0, 255}},
      {"cyan", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}}, {"orange", {255, 165, 0, 255}},
      {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}}, {"lime", {0, 255, 0, 255}},
      {"purple", {128, 0, 128, 255}}, {"brown", {165, 42, 42, 255}}};
  for (auto& [name, c] : names)
    if (n == name) { out = c; return true; }
  return false;
}

// Splits text into styled characters, reading rich tags when enabled.
std::vector<StyledChar> Parse(const std::string& text, bool rich, bool boldBase, Color32 base = {255, 255, 255, 255}) {
  std::vector<StyledChar> out;
  // A stack of nested colours. The base at the bottom is never popped, so back() is valid even
  // after surplus closing tags.
  std::vector<Color32> colors{base};
  int boldDepth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool ok = true;
        if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
          Color32 c;
          if (ParseHexColor(v, c) || NamedColor(v, c)) colors.push_back(c);
          else ok = false;
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b") {
          if (boldDepth > 0) --boldDepth;
        } else if (tag == "i" || tag == "/i" || tag == "/size") {
        } else if (tag.rfind("size=", 0) == 0) {
        } else {
          // An unknown tag or bad colour leaves i on the '<', which then falls through and is kept
          // as ordinary text.
          ok = false;
        }
        if (ok) {
          i = close + 1;
          continue;
        }
      }
    }
    uint32_t cp = DecodeUtf8(text, i);
    out.push_back({cp, colors.back(), boldBase || boldDepth > 0});
  }
  return out;
}

struct Line {
  size_t begin, end;  // characters [begin, end), trailing spaces excluded from width
  float width;
};

}  // namespace

// Encodes the parsed characters as UTF-8 again. Tags that Parse rejects stay in the result, and
// malformed input bytes come back as the encoded replacement character.
std::string StripRichTags(const std::string& text) {
  std::string out;
  for (const StyledChar& c : Parse(text, true, false)) {
    uint32_t cp = c.cp;
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

TextLayoutResult LayoutText(const std::string& text, const TextSettings& s) {
  TextLayoutResult r;
  bool boldBase = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  std::shared_ptr<Font> regular = s.font ? s.font : Font::Default(false);
  // The default font has its bold face; another font draws bold text in itself.
  std::shared_ptr<Font> bold = s.boldFont ? s.boldFont : (regular == Font::Default(false) ? Font::Default(true) : regular);
  int px = std::clamp(s.fontSize, 1, 1024);
  std::vector<StyledChar> chars = Parse(text, s.richText, boldBase, s.color);
  auto fontOf = [&](const StyledChar& c) -> Font& { return c.bold ? *bold : *regular; };
  auto advanceOf = [&](size_t i) {
    float a = fontOf(chars[i]).GetGlyph(chars[i].cp, px).advance;
    // Kerning is added only between neighbours of the same weight, as a pair must come from one
    // face.
    if (i + 1 < chars.size() && chars[i + 1].bold == chars[i].bold) a += fontOf(chars[i]).Kerning(chars[i].cp, chars[i + 1].cp, px);
    return a;
  };

  // Break into lines: at newlines always, at spaces (or inside long words) when wrapping.
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.boxWidth > 0;
  std::vector<Line> lines;
  float preferred = 0;
  size_t lineStart = 0;
  float lineWidth = 0;
  size_t lastBreak = std::string::npos;  // index of the last space on this line
  auto widthOf = [&](size_t b, size_t e) {
    while (e > b && (chars[e - 1].cp == ' ' || chars[e - 1].cp == '\t')) --e;
    float w = 0;
    for (size_t k = b; k < e; ++k) w += advanceOf(k);
    return w;
  };
  auto pushLine = [&](size_t b, size_t e) { lines.push_back({b, e, widthOf(b, e)}); };
  {
    // The preferred width ignores wrapping: it is the widest run between newlines, and unlike
    // Line::width it counts trailing spaces.
    float unwrapped = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i].cp == '\n') { preferred = std::max(preferred, unwrapped); unwrapped = 0; continue; }
      unwrapped += advanceOf(i);
    }
    preferred = std::max(preferred, unwrapped);
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    uint32_t cp = chars[i].cp;
    if (cp == '\n') {
      pushLine(lineStart, i);
      lineStart = i + 1;
      lineWidth = 0;
      lastBreak = std::string::npos;
      continue;
    }
    float adv = advanceOf(i);
    // A space never starts a wrap, so it may hang over the edge. The i > lineStart test gives each
    // wrapped line at least one character, even in a box narrower than a glyph.
    if (wrap && cp != ' ' && lineWidth + adv > s.boxWidth + 0.01f && i > lineStart) {
      if (lastBreak != std::string::npos && lastBreak >= lineStart) {
        pushLine(lineStart, lastBreak);
        // The space at the break belongs to neither line. With advances of 10 and a box of 50,
        // "abc defg" overflows at 'e': the first line is "abc" and the next starts at 'd'.
        lineStart = lastBreak + 1;
      } else {
        pushLine(lineStart, i);  // a word longer than the box breaks inside
        lineStart = i;
      }
      lastBreak = std::string::npos;
      lineWidth = 0;
      // Characters from the new start up to i have already been passed, so their width is summed
      // again before the current one is added.
      for (size_t k = lineStart; k < i; ++k) lineWidth += advanceOf(k);
    }
    if (cp == ' ') lastBreak = i;
    lineWidth += adv;
  }
  // Runs for empty text and after a final newline too, so there is always at least one line.
  pushLine(lineStart, chars.size());

  const float ascent = regular->Ascent(px), lineHeight = regular->LineHeight(px) * s.lineSpacing;
  const float descent = regular->Descent(px);
  float textHeight = lines.empty() ? 0 : ascent + descent + lineHeight * (lines.size() - 1);
  float boxW = s.boxWidth > 0 ? s.boxWidth : 0, boxH = s.boxHeight > 0 ? s.boxHeight : 0;
  // Without a box width the widest line serves as the box, so centred and right-aligned lines
  // still line up with each other.
  if (boxW <= 0) for (auto& l : lines) boxW = std::max(boxW, l.width);
  if (boxH <= 0) boxH = textHeight;
  // Lines that do not fit the box height are dropped when truncating.
  size_t shown = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate && s.boxHeight > 0) {
    // With ascent 12, descent 4, line height 20 and box height 40, the lines need 16, 36 and 56,
    // so two are shown and textHeight becomes 36.
    shown = 0;
    while (shown < lines.size() && ascent + descent + lineHeight * shown <= boxH + 0.5f) ++shown;
    textHeight = shown == 0 ? 0 : ascent + descent + lineHeight * (shown - 1);
  }
  r.box = Rect(0, 0, boxW, boxH);
  // Uses all lines, including those truncation drops, so the preferred height tells how much room
  // the wrapped text needs.
  r.preferredSize = {preferred, lines.empty() ? 0 : ascent + descent + lineHeight * (lines.size() - 1)};
  r.lineCount = static_cast<int>(shown);

  int a = static_cast<int>(s.alignment);
  // Alignment values run row by row: 5 gives column 2 and row 1, middle right.
  int col = a % 3, row = a / 3;  // col: 0 left, 1 centre, 2 right; row: 0 upper, 1 middle, 2 lower
  // The y of the text block's top edge. In the middle row, a box of 100 with text of 40 gives 70,
  // so the text spans 70 down to 30.
  float top = row == 0 ? boxH : row == 1 ? (boxH + textHeight) * 0.5f : textHeight;
  // The content rectangle starts as the box and only grows, to take in glyphs that stick out of
  // it.
  float minX = 0, minY = 0, maxX = boxW, maxY = boxH;
  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    float x = col == 0 ? 0 : col == 1 ? (boxW - l.width) * 0.5f : boxW - l.width;
    x = std::round(x);
    float baseline = std::round(top - ascent - lineHeight * li);
    for (size_t k = l.begin; k < l.end; ++k) {
      const Glyph& g = fontOf(chars[k]).GetGlyph(chars[k].cp, px);
      if (g.width > 0 && g.height > 0) {
        PlacedGlyph pg;
        // A plain pointer to the font's glyph, so the layout is usable only as long as the font
        // keeps that glyph.
        pg.glyph = &g;
        // Only the drawn position is rounded; x keeps its fraction so errors do not add up.
        // Advances of 7.4 place glyphs at 0, 7 and 15.
        pg.x = std::round(x) + g.left;
        // The glyph's lower edge: baseline 20, top 9 and height 11 give 18, two pixels below the
        // baseline.
        pg.y = baseline + g.top - g.height;
        pg.color = chars[k].color;
        r.glyphs.push_back(pg);
        minX = std::min(minX, pg.x); minY = std::min(minY, pg.y);
        maxX = std::max(maxX, pg.x + g.width); maxY = std::max(maxY, pg.y + g.height);
      }
      // Outside the test above, because spaces and other glyphs without pixels must still move the
      // pen.
      x += advanceOf(k);
    }
  }
  r.content = Rect::MinMaxRect(std::floor(minX), std::floor(minY), std::ceil(maxX), std::ceil(maxY));
  return r;
}

void BakeText(const TextLayoutResult& layout, Texture2D& out) {
  int w = static_cast<int>(layout.content.width), h = static_cast<int>(layout.content.height);
  // At least 1 x 1, even when the layout has no area.
  out.Reinitialize(std::max(w, 1), std::max(h, 1));
  // Transparent white, so bilinear filtering at glyph edges does not darken the colour.
  out.Fill(Color32{255, 255, 255, 0});
  Color32* px = out.pixels();
  for (const PlacedGlyph& pg : layout.glyphs) {
    const Glyph& g = *pg.glyph;
    // The content rectangle can begin at negative coordinates, so its corner is subtracted to get
    // texture pixels.
    int ox = static_cast<int>(pg.x - layout.content.x), oy = static_cast<int>(pg.y - layout.content.y);
    for (int row = 0; row < g.height; ++row) {
      int y = oy + (g.height - 1 - row);  // coverage rows run from the top
      if (y < 0 || y >= out.height()) continue;
      for (int col = 0; col < g.width; ++col) {
        int x = ox + col;
        if (x < 0 || x >= out.width()) continue;
        uint32_t cov = g.coverage[static_cast<size_t>(row) * g.width + col];
        // Without this skip, alpha 0 would pass the >= test below and overwrite the white of empty
        // pixels with the glyph's colour.
        if (cov == 0) continue;
        // Scales coverage by the text's alpha, rounded to nearest: 128 and 128 give 16511 / 255 =
        // 64.
        uint32_t a = (cov * pg.color.a + 127) / 255;
        Color32& d = px[x + static_cast<size_t>(y) * out.width()];
        // Where glyphs overlap, the stronger alpha wins and the later glyph wins a tie; they are
        // not blended, so translucent text does not thicken at overlaps.
        if (a >= d.a) d = Color32{pg.color.r, pg.color.g, pg.color.b, static_cast<uint8_t>(a)};
      }
    }
  }
  out.Apply();
}

}  // namespace kiln
