/*
 * Draws small shapes straight into render targets, without a scene or camera, and checks single
 * pixels against values worked out by hand. The cases cover which pixels a shape owns, how colours
 * and texels are interpolated, and how masks and the clip limit drawing. The last tests look up
 * shaders by name through a Material and run a custom one through the same DrawQuad path. A quad
 * is given by its origin and two edge vectors, and a new target is expected to start as
 * transparent black.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "log_capture.h"

namespace kiln {
namespace {

// A pixel counts once if it differs from bg in any way, so a shape drawn in exactly the bg colour
// would not be counted.
int CountNot(const RenderTexture& rt, Color32 bg) {
  int n = 0;
  for (int i = 0; i < rt.width() * rt.height(); ++i) n += !(rt.pixels()[i] == bg);
  return n;
}

TEST(Rasterizer, AxisAlignedQuadCoversExactlyItsPixels) {
  RenderTexture rt(32, 32);
  Rasterizer r(rt);
  DrawParams p;
  // The quad covers x 4 to 13 and y 6 to 10, which is 10 * 5 = 50 pixels. The far edges at 14 and
  // 11 are exclusive, as the last two pixel checks show.
  r.DrawQuad(p, {4, 6}, {10, 0}, {0, 5}, Rect(0, 0, 1, 1));
  EXPECT_EQ(CountNot(rt, Color32{0, 0, 0, 0}), 50);
  EXPECT_EQ(rt.pixels()[4 + 6 * 32], (Color32{255, 255, 255, 255}));
  EXPECT_EQ(rt.pixels()[13 + 10 * 32], (Color32{255, 255, 255, 255}));
  EXPECT_EQ(rt.pixels()[14 + 10 * 32], (Color32{0, 0, 0, 0}));
  // Abutting quads never overlap: a half-transparent pair leaves no darker seam.
  RenderTexture two(32, 32);
  Rasterizer r2(two);
  p.color = Color(1, 1, 1, 0.5f);
  // The shared edge at 10.5 runs through the centres of the pixels in column 10. Exactly one of
  // the two quads must take them: both would blend twice, neither would leave a gap.
  r2.DrawQuad(p, {0, 0}, {10.5f, 0}, {0, 8}, Rect(0, 0, 1, 1));
  r2.DrawQuad(p, {10.5f, 0}, {10, 0}, {0, 8}, Rect(0, 0, 1, 1));
  EXPECT_NEAR(two.pixels()[3 * 32].a, 128, 1);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(two.pixels()[x + 3 * 32].a, two.pixels()[3 * 32].a) << x;
}

TEST(Rasterizer, TrianglesSharingAnEdgeDrawItOnce) {
  RenderTexture rt(16, 16);
  Rasterizer r(rt);
  DrawParams p;
  p.color = Color(1, 1, 1, 0.5f);
  RasterVertex v[4] = {{{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};  // the diagonal passes exactly through pixel centres
  r.DrawTriangles(p, v, 4, idx, 6);
  // Pixel 0 lies on the diagonal, so a diagonal drawn twice or skipped would make the pixels
  // beside it differ from the reference.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(rt.pixels()[x + y * 16].a, rt.pixels()[0].a) << x << "," << y;
  EXPECT_EQ(CountNot(rt, Color32{0, 0, 0, 0}), 100);
}

TEST(Rasterizer, VertexColoursInterpolateAcrossATriangle) {
  RenderTexture rt(64, 8);
  Rasterizer r(rt);
  // The triangle reaches far above the 8 rows of the target, so it is also cut at the edge. Along
  // the bottom row the colour runs from red to blue: pixel 30 has its centre at 30.5 / 64, about
  // 0.48 of the way, so red is near 133 and blue near 122.
  RasterVertex v[3] = {{{0, 0}, {0, 0}, Color::red()}, {{64, 0}, {1, 0}, Color::blue()}, {{0, 64}, {0, 1}, Color::red()}};
  int idx[3] = {0, 1, 2};
  r.DrawTriangles(DrawParams{}, v, 3, idx, 3);
  Color32 left = rt.pixels()[0], mid = rt.pixels()[30];
  EXPECT_GT(left.r, 240);
  EXPECT_NEAR(mid.r, 132, 4);
  EXPECT_NEAR(mid.b, 123, 4);
}

TEST(Rasterizer, BilinearMagnificationAndTint) {
  Texture2D tex(2, 1);
  tex.SetPixel32(0, 0, Color32{0, 0, 0, 255});
  tex.SetPixel32(1, 0, Color32{255, 255, 255, 255});
  RenderTexture rt(4, 1);
  Rasterizer r(rt);
  DrawParams p;
  p.texture = &tex;
  // Two texels are stretched over four pixels. The pixel centres fall at -0.25, 0.25, 0.75 and
  // 1.25 between the texel centres; the outer two clamp to 0 and 255, the inner two give 64 and
  // 191.
  r.DrawQuad(p, {0, 0}, {4, 0}, {0, 1}, Rect(0, 0, 1, 1));
  EXPECT_EQ(rt.pixels()[0].r, 0);
  EXPECT_NEAR(rt.pixels()[1].r, 64, 1);
  EXPECT_NEAR(rt.pixels()[2].r, 191, 1);
  EXPECT_EQ(rt.pixels()[3].r, 255);
  tex.filterMode = FilterMode::Point;
  p.color = Color(1, 0.5f, 0, 1);
  // With point sampling the last pixel reads the white texel unmixed, so the tint shows directly:
  // 0.5 * 255 rounds to 128.
  r.DrawQuad(p, {0, 0}, {4, 0}, {0, 1}, Rect(0, 0, 1, 1));
  EXPECT_EQ(rt.pixels()[3], (Color32{255, 128, 0, 255}));
}

TEST(Rasterizer, MaskInteractionLimitsDrawing) {
  RenderTexture rt(10, 1);
  std::vector<uint8_t> mask(10, 0);
  // The mask holds one byte per target pixel; 3, 4 and 5 are marked as inside.
  for (int i = 3; i < 6; ++i) mask[i] = 1;
  Rasterizer r(rt);
  r.SetMask(mask.data());
  DrawParams p;
  p.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  p.color = Color::red();
  r.DrawQuad(p, {0, 0}, {10, 0}, {0, 1}, Rect(0, 0, 1, 1));
  p.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  p.color = Color::blue();
  // Both quads span the whole row. Pixels 3 to 5 stay red only if this second one leaves the
  // marked pixels alone.
  r.DrawQuad(p, {0, 0}, {10, 0}, {0, 1}, Rect(0, 0, 1, 1));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rt.pixels()[i].r == 255, i >= 3 && i < 6) << i;
  // WriteMask marks only where the texture is opaque enough.
  Texture2D shape(2, 1);
  shape.SetPixel32(0, 0, Color32{0, 0, 0, 255});
  shape.SetPixel32(1, 0, Color32{0, 0, 0, 10});
  shape.filterMode = FilterMode::Point;
  std::vector<uint8_t> m2(10, 0);
  // The left texel has alpha 1 and passes the 0.2 threshold; the right one has 10 / 255, about
  // 0.04, and fails. Each texel covers five pixels, so 0 to 4 are marked.
  r.WriteMask(m2.data(), shape, {0, 0}, {10, 0}, {0, 1}, Rect(0, 0, 1, 1), 0.2f, 0, 0, -1, -1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m2[i], i < 5 ? 1 : 0) << i;
}

TEST(Rasterizer, ClippingAndFarOffShapesAreSafe) {
  RenderTexture rt(8, 8);
  Rasterizer r(rt);
  r.SetClip(2, 2, 6, 6);
  // These corners lie far outside the range of an int, yet the fill must still come down to the
  // clip: 2 up to but not including 6 on both axes, 4 * 4 = 16 pixels.
  r.DrawQuad(DrawParams{}, {-1e12f, -1e12f}, {2e12f, 0}, {0, 2e12f}, Rect(0, 0, 1, 1));
  EXPECT_EQ(CountNot(rt, Color32{0, 0, 0, 0}), 16);
  r.DrawQuad(DrawParams{}, {0, 0}, {0, 0}, {0, 5}, Rect(0, 0, 1, 1));  // degenerate
  // Like the zero-width quad above, this only has to return; the pixels are not checked
  // afterwards.
  r.DrawQuad(DrawParams{}, {NAN, 0}, {1, 0}, {0, 5}, Rect(0, 0, 1, 1));
}

TEST(Shader, UnknownNameFallsBackWithOneLogLine) {
  test::LogCapture log;
  Material m("No/Such/Shader");
  EXPECT_EQ(m.shader(), Shader::Default());
  EXPECT_EQ(m.shader()->name(), "Sprites/Default");
  // Another lookup of the same material, so that the count below proves the message is not
  // repeated on each call.
  m.shader();
  EXPECT_EQ(log.Count("No/Such/Shader"), 1);
  EXPECT_TRUE(Shader::Exists("UI/Default"));
}

// Overwrites the span without reading texture, tint or the old pixels, so its output cannot be
// confused with that of the default shader.
void RedOnly(const ShaderSpan& s) {
  for (int i = 0; i < s.count; ++i) s.dst[i] = Color32{255, 0, 0, 255};
}

TEST(Shader, RegisteredRoutineRunsPerSpan) {
  // Registered before the material looks the name up; an unknown name would fall back to the
  // default shader, which draws this untextured quad white.
  Shader::Register("Test/RedOnly", RedOnly);
  Material m("Test/RedOnly");
  m.SetFloat("_Fill", 0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Fill"), 0.5f);
  RenderTexture rt(4, 4);
  Rasterizer r(rt);
  DrawParams p;
  p.shader = m.shader();
  p.material = &m;
  r.DrawQuad(p, {0, 0}, {4, 0}, {0, 4}, Rect(0, 0, 1, 1));
  // Index 15 is the last pixel of the 4 by 4 target, so the routine must have been run as far as
  // the final row.
  EXPECT_EQ(rt.pixels()[15], (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace kiln
