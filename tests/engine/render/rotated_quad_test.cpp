#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/span_kernels.h"
#include "engine/render/texture2d.h"

namespace kiln {
namespace {

struct PathGuard {
  ~PathGuard() {
    ForceSpanTargetForTest(0);
    SetSpanPath(SpanPath::Best);
  }
};

// Noisy colours and alpha, with a clear border of `clearBorder` texels (whole vectors of clear
// samples in the quad's corners).
Texture2D Noise(int w, int h, uint32_t seed, int clearBorder) {
  Texture2D t(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = rng();
      uint8_t a = (v >> 24) < 40 ? 0 : (v >> 24) > 215 ? 255 : uint8_t(v >> 24);
      if (x < clearBorder || y < clearBorder || x >= w - clearBorder || y >= h - clearBorder) a = 0;
      t.SetPixel32(x, y, Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), a});
    }
  return t;
}

// One quad, turned by `degrees` and skewed by `skew` (ey leans by skew * h), over a noisy target.
struct TurnCase {
  const char* name;
  int texW, texH;
  float cx, cy, w, h, degrees;
  Color tint;
  float skew = 0;
  Rect uv = Rect(0, 0, 1, 1);
  int texX0 = 0, texY0 = 0, texX1 = -1, texY1 = -1;
  int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 20, clipY1 = 1 << 20;
  int clearBorder = 0;
};

std::vector<Color32> DrawCase(SpanPath path, const TurnCase& c) {
  SetSpanPath(path);
  Texture2D tex = Noise(c.texW, c.texH, 4, c.clearBorder);
  RenderTexture rt(260, 230);
  std::mt19937 bg(9);
  for (int i = 0; i < rt.width() * rt.height(); ++i) {
    uint32_t v = bg();
    rt.pixels()[i] = Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
  Rasterizer r(rt);
  r.SetClip(c.clipX0, c.clipY0, c.clipX1, c.clipY1);
  DrawParams p;
  p.texture = &tex;
  p.color = c.tint;
  p.texX0 = c.texX0; p.texY0 = c.texY0; p.texX1 = c.texX1; p.texY1 = c.texY1;
  const float a = c.degrees * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
  const Vector2 ex{cs * c.w, sn * c.w};
  const Vector2 ey{-sn * c.h + c.skew * c.h, cs * c.h};
  // Twice, the second overlapping the first, so that a quad blends over the one before.
  for (int k = 0; k < 2; ++k) {
    const Vector2 o{c.cx + k * 4.5f - (ex.x + ey.x) / 2, c.cy + k * 3.25f - (ex.y + ey.y) / 2};
    r.DrawQuad(p, o, ex, ey, c.uv);
  }
  return std::vector<Color32>(rt.pixels(), rt.pixels() + rt.width() * rt.height());
}

TEST(RotatedQuad, TurnedQuadsDrawTheScalarPicture) {
  PathGuard guard;
  const Color white = Color::white(), fade{1, 1, 1, 0.55f}, tinted{0.7f, 0.25f, 1.0f, 0.85f};
  const TurnCase cases[] = {
      // Taller than a batch of rows, scaled up and down.
      {"enlarged", 32, 24, 130, 115, 190, 170, 17, white},
      {"shrunk", 128, 96, 120, 100, 50, 40, 63, tinted},
      {"nearly upright", 48, 48, 130, 115, 150, 120, 0.4f, fade},
      {"quarter turn and a bit", 40, 30, 130, 115, 120, 90, 91, tinted},
      {"upside down", 40, 30, 130, 115, 120, 90, 180.5f, white},
      // Skewed: the quad's x axis stays level, so its rows have no vertical step.
      {"skewed", 40, 30, 130, 115, 120, 90, 0, tinted, 0.6f},
      {"turned and skewed", 40, 30, 130, 115, 120, 90, 30, fade, -0.4f},
      // Mirrored coordinates: the samples step backwards.
      {"mirrored", 40, 30, 130, 115, 120, 90, 25, tinted, 0, Rect(1, 1, -1, -1)},
      // A sprite's rectangle of a sheet, clamped at its edges, not the sheet's.
      {"sheet cell", 64, 48, 120, 110, 140, 110, 40, white, 0, Rect(0, 0, 1, 1), 9, 5, 29, 21},
      // Cut by the clip and the target's edges.
      {"clipped", 48, 48, 40, 200, 300, 250, 35, fade, 0, Rect(0, 0, 1, 1), 0, 0, -1, -1, 17, 23, 240, 211},
      // Thin: rows of a pixel or two, most or all of them clamped.
      {"sliver", 16, 16, 100, 100, 3, 150, 20, tinted},
      // Textures narrower than a vector and of one texel.
      {"narrow texture", 5, 7, 130, 115, 120, 150, 50, white},
      {"texture of one texel", 1, 1, 130, 115, 60, 40, 70, tinted},
      // Clear corners, which leave the target as it is, under each kind of tint.
      {"clear border", 64, 64, 130, 115, 200, 180, 33, white, 0, Rect(0, 0, 1, 1), 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, 20},
      {"clear border tinted", 64, 64, 130, 115, 200, 180, 33, tinted, 0, Rect(0, 0, 1, 1), 0, 0, -1, -1, 0, 0, 1 << 20,
       1 << 20, 20},
  };
  for (const TurnCase& c : cases) {
    std::vector<Color32> scalar = DrawCase(SpanPath::Scalar, c);
    // The portable path and every instruction set of this machine.
    for (int64_t target : SpanTargetsForTest()) {
      ForceSpanTargetForTest(target);
      std::vector<Color32> got = DrawCase(SpanPath::Best, c);
      int differ = 0;
      for (size_t i = 0; i < got.size(); ++i) differ += !(got[i] == scalar[i]);
      EXPECT_EQ(differ, 0) << c.name << ": " << spanTargetName() << " differs from the scalar loop";
    }
    ForceSpanTargetForTest(0);
    std::vector<Color32> portable = DrawCase(SpanPath::Portable, c);
    EXPECT_TRUE(portable == scalar) << c.name << ": the portable path differs from the scalar loop";
  }
}

}  // namespace
}  // namespace kiln
