/*
 * Exercises font loading, text layout and baking with the default fonts. Strings pass through
 * LayoutText with a TextSettings, and the tests read the resulting line count, glyph positions,
 * colours and preferred size; one test carries a layout on through BakeText into pixels. The font
 * tests cover the other end: assets named in JSON, missing files and damaged bytes, where the
 * caller still gets a font object to query, either invalid or the default one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/files.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace kiln {
namespace {

TEST(Font, DefaultFontsLoadAndRasterise) {
  auto f = Font::Default();
  ASSERT_TRUE(f->valid());
  const Glyph& g = f->GetGlyph('A', 32);
  EXPECT_GT(g.width, 10);
  EXPECT_GT(g.advance, 10);
  EXPECT_GT(Font::Default(true)->GetGlyph('A', 32).advance, 0);
  EXPECT_FALSE(Font::LoadFromFile("/nonexistent.ttf")->valid());
}

// At 16 units a 60-wide box holds one of these words per line, so wrapping gives 3 lines. The
// settings object is changed step by step, so each expectation depends on the overflow modes and
// box height set before it.
TEST(TextLayout, WrapsAtSpacesAndTruncatesLines) {
  TextSettings s;
  s.fontSize = 16;
  s.boxWidth = 60;
  s.boxHeight = 200;
  auto r = LayoutText("hello world again", s);
  EXPECT_EQ(r.lineCount, 3);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("hello world again", s).lineCount, 1);
  s.horizontalOverflow = HorizontalWrapMode::Wrap;
  s.boxHeight = 25;  // room for one line only
  EXPECT_EQ(LayoutText("hello world again", s).lineCount, 1);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("hello world again", s).lineCount, 3);
  // Each newline starts a line and the blank one between b and c counts too, so three newlines
  // give 4 lines.
  EXPECT_EQ(LayoutText("a\nb\n\nc", TextSettings{}).lineCount, 4);
}

TEST(TextLayout, AlignmentMovesLines) {
  TextSettings s;
  s.fontSize = 16;
  s.boxWidth = 200;
  s.boxHeight = 100;
  s.alignment = TextAnchor::UpperLeft;
  float left = LayoutText("Hi", s).glyphs[0].x;
  s.alignment = TextAnchor::MiddleCenter;
  auto mid = LayoutText("Hi", s);
  s.alignment = TextAnchor::LowerRight;
  auto low = LayoutText("Hi", s);
  EXPECT_LT(left, mid.glyphs[0].x);
  EXPECT_LT(mid.glyphs[0].x, low.glyphs[0].x);
  // Layout y grows upwards: the centred line has a larger y than the one at the bottom.
  EXPECT_GT(mid.glyphs[0].y, low.glyphs[0].y);
}

TEST(TextLayout, RichColourTagsAndBold) {
  TextSettings s;
  auto r = LayoutText("a<color=#ff0000>b</color>c<b>d</b>", s);
  // Only a, b, c and d become glyphs; the tags take effect but leave no glyph behind.
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.glyphs[0].color, (Color32{255, 255, 255, 255}));
  EXPECT_EQ(r.glyphs[1].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(r.glyphs[2].color, (Color32{255, 255, 255, 255}));
  EXPECT_EQ(StripRichTags("x<color=#00ff00>y</color><b>z</b>"), "xyz");
  // Malformed tags stay as text; with rich text off every tag is text.
  EXPECT_EQ(StripRichTags("<colour=red>a"), "<colour=red>a");
  s.richText = false;
  // With rich text off the tags are laid out letter by letter: 3 for the opening tag, 1 for x and
  // 4 for the closing tag make 8 glyphs.
  EXPECT_EQ(LayoutText("<b>x</b>", s).glyphs.size(), 8u);
  // Bytes ff and fe never occur in UTF-8, and e2 82 is a three-byte sequence cut short at the end
  // of the string, so a decoder must not read past it.
  EXPECT_NO_THROW(LayoutText("\xff\xfe broken \xe2\x82", TextSettings{}));
}

TEST(TextLayout, BakeDrawsColouredCoverage) {
  TextSettings s;
  s.fontSize = 24;
  auto r = LayoutText("<color=#0000ff>I</color>", s);
  Texture2D t;
  BakeText(r, t);
  EXPECT_EQ(t.width(), int(r.content.width));
  int opaque = 0;
  for (auto& p : t.GetPixels32())
    if (p.a > 200) { ++opaque; EXPECT_EQ(p.b, 255); EXPECT_EQ(p.r, 0); }
  EXPECT_GT(opaque, 10);
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

TEST(Font, AssetFormsNameTheDefaultsOrAFile) {
  FieldContext ctx;
  EXPECT_EQ(Font::FromAssetJson(Json("DejaVuSans-Bold"), ctx), Font::Default(true));
  EXPECT_EQ(Font::FromAssetJson(Json(Font::DefaultPath(false)), ctx)->name, "DejaVuSans");
  // Logging is turned off before the lookups that are meant to fail; both a missing file and a
  // JSON value that is no string fall back to the regular default font.
  ctx.log = false;
  auto missing = Font::FromAssetJson(Json("fonts/none.ttf"), ctx);
  EXPECT_EQ(missing, Font::Default(false));
  EXPECT_EQ(Font::FromAssetJson(Json(3), ctx), Font::Default(false));
  // Bold style with the default font given explicitly still draws the bold face.
  TextSettings s;
  s.font = Font::Default(false);
  s.fontStyle = FontStyle::Bold;
  float boldWidth = LayoutText("Wide", s).preferredSize.x;
  s.fontStyle = FontStyle::Normal;
  EXPECT_GT(boldWidth, LayoutText("Wide", s).preferredSize.x);
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

// Damaged TrueType files are refused before the font library reads them.
TEST(Font, DamagedFilesAreRefusedWithOneLine) {
  std::string bytes;
  ASSERT_TRUE(ReadFile(Font::DefaultPath(false), bytes));
  // Overwrites four bytes at an offset with the high byte first, the order TrueType uses:
  // 0x7fffff00 is stored as 7f ff ff 00.
  auto u32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (24 - 8 * i));
  };
  struct Case {
    const char* what;
    std::function<std::string()> damage;
  };
  // The untouched copy. Cases that patch bytes start by assigning good to it again, so damage from
  // one case does not leak into the next.
  std::string good = bytes;
  // The file starts with a 12-byte header whose bytes 4 and 5 hold the table count. Then come
  // 16-byte records of tag, checksum, offset and length, so 12 + 8 is the first table's offset and
  // 12 + 12 its length.
  std::vector<Case> cases = {
      {"cut to its directory", [&] { return good.substr(0, 40); }},
      {"cut in half", [&] { return good.substr(0, good.size() / 2); }},
      {"a table far outside", [&] { bytes = good; u32(12 + 8, 0x7fffff00); return bytes; }},
      {"a table too long", [&] { bytes = good; u32(12 + 12, 0x7fffffff); return bytes; }},
      {"table count too large", [&] { bytes = good; bytes[4] = char(0xff); bytes[5] = char(0xff); return bytes; }},
      {"empty", [] { return std::string(); }},
  };
  for (const Case& c : cases) {
    std::string d = c.damage();
    auto f = Font::LoadFromMemory(c.what, std::vector<uint8_t>(d.begin(), d.end()));
    EXPECT_FALSE(f->valid()) << c.what;
    // A refused font still answers glyph requests, with a glyph of no width.
    EXPECT_EQ(f->GetGlyph('A', 20).width, 0) << c.what;
  }
  // The same bytes undamaged must load, which shows that the refusals above come from the damage
  // and not from loading out of memory.
  auto ok = Font::LoadFromMemory("whole", std::vector<uint8_t>(good.begin(), good.end()));
  EXPECT_TRUE(ok->valid());
  // A folder named as a font file is refused too.
  EXPECT_FALSE(Font::LoadFromFile("/tmp")->valid());
}

}  // namespace
}  // namespace kiln
