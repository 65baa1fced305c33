/*
 * Checks pixel storage, PNG coding, resizing and copying between textures and render targets.
 * Small pictures with known colours are written, passed through one operation and read back at
 * chosen corners, so a flipped or shifted row shows up. Pixel row 0 is the bottom row throughout,
 * while PNG data starts with the top row. Failure cases also count log lines through a LogCapture
 * that lives as long as the scope being checked.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "log_capture.h"

namespace kiln {
namespace {

TEST(Texture2D, SetAndGetPixelsKeepBottomLeftOrigin) {
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color::red());
  t.SetPixel(2, 1, Color::blue());
  t.SetPixel(5, 5, Color::green());  // outside: ignored
  EXPECT_EQ(t.GetPixel(0, 0), Color::red());
  EXPECT_EQ(t.GetPixel(2, 1), Color::blue());
  auto all = t.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], Color::red());             // index x + y * width
  EXPECT_EQ(all[2 + 1 * 3], Color::blue());
  // The block starts at x 1, y 1 and is 2 wide and 1 high, so its second entry is pixel (2, 1),
  // the blue one.
  auto block = t.GetPixels(1, 1, 2, 1);
  ASSERT_EQ(block.size(), 2u);
  EXPECT_EQ(block[1], Color::blue());
  // Reads outside clamp by default.
  EXPECT_EQ(t.GetPixel(-4, -4), Color::red());
  t.wrapMode = TextureWrapMode::Repeat;
  // Repeat wraps -1 to the last column and row, here (2, 1).
  EXPECT_EQ(t.GetPixel(-1, -1), Color::blue());
}

TEST(Texture2D, SetPixelsWithTooFewColoursChangesNothing) {
  test::LogCapture log;
  Texture2D t(2, 2);
  t.SetPixels32(std::vector<Color32>(3, Color32{1, 2, 3, 4}));
  t.SetPixels(std::vector<Color>(1, Color::red()));
  // Three colours and one colour both fall short of the four pixels needed. Neither call writes a
  // part of them, and each logs one line.
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(log.lines.size(), 2u);
  t.SetPixels32(std::vector<Color32>(4, Color32{1, 2, 3, 4}));
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{1, 2, 3, 4}));
  // Writes only the row y = 1, so (1, 0) below keeps its earlier colour.
  t.SetPixels(0, 1, 2, 1, {Color::red(), Color::green()});
  EXPECT_EQ(t.GetPixel(1, 1), Color::green());
  EXPECT_EQ(t.GetPixel32(1, 0), (Color32{1, 2, 3, 4}));
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndOrientation) {
  Texture2D t(4, 3);
  // Red depends on x, green on y and alpha on x, so a mirrored or flipped picture, or lost alpha,
  // would not compare equal.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel32(x, y, Color32{uint8_t(x * 60), uint8_t(y * 100), 7, uint8_t(255 - x * 50)});
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // In the file the first row is the top row of the picture.
  int w, h, n;
  unsigned char* raw = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(raw[1], 200);  // top-left pixel green = y 2 * 100
  stbi_image_free(raw);
  Texture2D back;
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.width(), 4);
  EXPECT_EQ(back.height(), 3);
  EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Texture2D, EmptyTextureEncodesAsHeaderOnlyPng) {
  Texture2D t(0, 0);
  auto png = t.EncodeToPNG();
  // The least a PNG can hold without image data: 8 bytes of signature, 25 for the IHDR chunk (13
  // of data plus 12 of length, type and checksum) and 12 for an empty IEND.
  ASSERT_GE(png.size(), 8u + 25 + 12);
  EXPECT_EQ(png[1], 'P');
}

TEST(Texture2D, CorruptOrMissingPngGivesMagentaPlaceholderAndOneLogLine) {
  struct Case { const char* name; std::vector<uint8_t> bytes; };
  std::vector<Case> cases = {{"empty", {}}, {"garbage", {1, 2, 3, 4, 5}},
                             {"truncated png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}}};
  for (auto& c : cases) {
    // A new capture for each case, so that the count of one line does not include the case before.
    test::LogCapture log;
    Texture2D t;
    EXPECT_FALSE(t.LoadImage(c.bytes)) << c.name;
    EXPECT_EQ(t.width(), 8) << c.name;
    EXPECT_EQ(t.GetPixel(3, 3), Color::magenta()) << c.name;
    EXPECT_EQ(log.lines.size(), 1u) << c.name;
  }
  test::LogCapture log;
  auto missing = Texture2D::LoadFromFile("/nonexistent/dir/nothing.png");
  EXPECT_EQ(missing->GetPixel(0, 0), Color::magenta());
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Texture2D, ResizeInterpolatesAKnownPattern) {
  Texture2D t(2, 1);
  t.SetPixel32(0, 0, Color32{0, 0, 0, 255});
  t.SetPixel32(1, 0, Color32{255, 255, 255, 255});
  t.Resize(4, 1);
  ASSERT_EQ(t.width(), 4);
  EXPECT_EQ(t.GetPixel32(0, 0).r, 0);
  // Pixel centres are mapped onto the source: (1 + 0.5) * 2 / 4 - 0.5 = 0.25, and 0.25 * 255
  // rounds to 64. Pixel 2 lands at 0.75 and gives 191, while the outer pixels fall beyond the
  // source centres and are clamped to 0 and 255.
  EXPECT_EQ(t.GetPixel32(1, 0).r, 64);
  EXPECT_EQ(t.GetPixel32(2, 0).r, 191);
  EXPECT_EQ(t.GetPixel32(3, 0).r, 255);
  // Down to one pixel: the average of the two.
  t.Resize(1, 1);
  // The texture is 4 wide by now, with reds 0, 64, 191 and 255; their mean is 127.5, hence the
  // tolerance of 1.
  EXPECT_NEAR(t.GetPixel32(0, 0).r, 128, 1);
  // A vertical gradient stays vertical (rows are not swapped).
  Texture2D v(1, 2);
  v.SetPixel32(0, 0, Color32{10, 0, 0, 255});
  v.SetPixel32(0, 1, Color32{250, 0, 0, 255});
  v.Resize(1, 4);
  EXPECT_LT(v.GetPixel32(0, 0).r, v.GetPixel32(0, 3).r);
}

TEST(RenderTexture, ReadPixelsUsesTheActiveTargetWithBottomLeftOrigin) {
  // Empties the pool first, so that the size checked at the end counts this test's target alone.
  RenderTexture::ReleaseAllTemporary();
  auto rt = RenderTexture::GetTemporary(8, 6);
  rt->Clear(Color32{0, 0, 0, 255});
  Texture2D src(1, 1);
  src.SetPixel(0, 0, Color::red());
  Texture2D big(8, 6);
  big.SetPixel(0, 0, Color::red());
  big.SetPixel(7, 5, Color::green());
  Graphics::Blit(big, rt);
  // Blit leaves its destination active, and that is the target ReadPixels reads from below.
  EXPECT_EQ(RenderTexture::active(), rt);
  Texture2D out(4, 4);
  out.ReadPixels(Rect(6, 4, 4, 4), 0, 0);  // runs past the target: the rest is skipped
  // Only columns 6 to 7 and rows 4 to 5 lie inside the 8 by 6 target. Its pixel (7, 5) lands at (7
  // - 6, 5 - 4) = (1, 1), and (3, 3) has no source and stays clear.
  EXPECT_EQ(out.GetPixel(1, 1), Color::green());
  EXPECT_EQ(out.GetPixel(3, 3), Color::clear());
  Texture2D whole(8, 6);
  whole.ReadPixels(Rect(0, 0, 8, 6), 0, 0);
  EXPECT_EQ(whole.GetPixel(0, 0), Color::red());
  RenderTexture::set_active(nullptr);
  RenderTexture::ReleaseTemporary(rt);
  auto again = RenderTexture::GetTemporary(8, 6);
  EXPECT_EQ(again, rt);  // reused from the pool
  RenderTexture::ReleaseTemporary(again);
  RenderTexture::ReleaseTemporary(again);  // twice: ignored
  EXPECT_EQ(RenderTexture::temporaryPoolSize(), 1);
}

TEST(Graphics, BlitStretchesAndCopiesAlpha) {
  Texture2D src(2, 2);
  src.Fill(Color32{10, 20, 30, 40});
  RenderTexture dst(4, 4);
  dst.Clear(Color32{255, 255, 255, 255});
  Graphics::Blit(src, dst);
  // The source replaces the target, alpha included. Blending at alpha 40 over white would have
  // left a red near 217 instead of 10.
  EXPECT_EQ(dst.pixels()[5], (Color32{10, 20, 30, 40}));
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

TEST(Texture2D, OversizedRequestsAreCutWithALogLine) {
  test::LogCapture log;
  Texture2D t(kMaxTextureSize + 10, 2);
  EXPECT_EQ(t.width(), kMaxTextureSize);
  EXPECT_EQ(log.lines.size(), 1u);
  Texture2D neg(-5, -5);
  EXPECT_EQ(neg.width(), 0);
  EXPECT_TRUE(neg.GetPixels().empty());
  // An empty texture has no edge pixel to clamp to, so reads give clear.
  EXPECT_EQ(neg.GetPixel(0, 0), Color::clear());
}

}  // namespace
}  // namespace kiln
