#include <gtest/gtest.h>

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

// Noisy colours; alpha noisy too, or with `bands` clear in the left third and opaque in the
// right third (whole vectors of pixels there). `flat`: each row holds runs of one colour of
// 1 to 40 texels, a noisy texel between some of them.
Texture2D Noise(int w, int h, uint32_t seed, bool bands = false, bool flat = false) {
  Texture2D t(w, h);
  std::mt19937 rng(seed);
  uint32_t run = 0;
  int runLeft = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = rng();
      if (flat) {
        if (runLeft-- <= 0) {
          run = v;
          runLeft = static_cast<int>(v % 40);
        } else if (v % 97 != 0) {
          v = run;
        }
      }
      uint8_t a = (v >> 24) < 40 ? 0 : (v >> 24) > 215 ? 255 : uint8_t(v >> 24);
      if (bands && 3 * x < w) a = 0;
      if (bands && 3 * x >= 2 * w) a = 255;
      t.SetPixel32(x, y, Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), a});
    }
  return t;
}

// One unrotated quad over a noisy target, through the given span path.
struct QuadCase {
  const char* name;
  int texW, texH;
  float x, y, w, h;  // target pixels
  Rect uv;
  Color tint;
  int texX0 = 0, texY0 = 0, texX1 = -1, texY1 = -1;
  int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 20, clipY1 = 1 << 20;
  bool bands = false;
  bool point = false;  // point sampling instead of bilinear
  bool flat = false;   // runs of one colour (see Noise)
};

std::vector<Color32> DrawCase(SpanPath path, const QuadCase& c) {
  SetSpanPath(path);
  Texture2D tex = Noise(c.texW, c.texH, 3, c.bands, c.flat);
  if (c.point) tex.filterMode = FilterMode::Point;
  RenderTexture rt(300, 260);
  std::mt19937 bg(8);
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
  // Twice, so that a second quad reuses what the first left behind.
  for (int k = 0; k < 2; ++k) r.DrawQuad(p, {c.x + k * 3.25f, c.y + k * 2.5f}, {c.w, 0}, {0, c.h}, c.uv);
  return std::vector<Color32>(rt.pixels(), rt.pixels() + rt.width() * rt.height());
}

TEST(UnrotatedQuad, RowsSharingColumnsDrawTheScalarPicture) {
  PathGuard guard;
  const Color white = Color::white(), fade{1, 1, 1, 0.6f}, tinted{0.8f, 0.3f, 1.0f, 0.9f};
  const Rect all(0, 0, 1, 1);
  const QuadCase cases[] = {
      // Scaled up past one batch of rows and several vectors of columns.
      {"enlarged", 32, 24, 10.3f, 5.6f, 270.4f, 240.7f, all, white},
      {"enlarged tinted", 32, 24, -20.5f, -15.2f, 200.0f, 150.0f, all, tinted},
      // Across by one to two texels a pixel, and by more (the lanes gather).
      {"halved", 64, 64, 7.1f, 9.9f, 40.3f, 33.2f, all, fade},
      {"quartered", 128, 96, 12.5f, 20.5f, 30.0f, 20.0f, all, fade},
      // Mirrored: the columns step backwards.
      {"mirrored", 40, 30, 50.2f, 40.7f, 120.0f, 90.0f, Rect(1, 0, -1, 1), tinted},
      // A sprite's rectangle of a sheet, clamped at its edges, not the sheet's.
      {"sheet cell", 64, 48, 30.0f, 30.0f, 150.0f, 110.0f, all, white, 9, 5, 29, 21},
      // Cut by the clip and the target's edges.
      {"clipped", 48, 48, -40.3f, 100.6f, 380.0f, 200.0f, all, fade, 0, 0, -1, -1, 17, 23, 260, 211},
      // Samples only beside the rectangle's first texel column: no row has inside columns.
      {"sliver", 16, 16, 100.4f, 20.2f, 2.0f, 80.0f, Rect(0, 0, 0.03f, 1), tinted},
      // A texture narrower than a vector: lane loads would run into the next texel rows.
      {"narrow texture", 5, 7, 20.0f, 20.0f, 90.0f, 150.0f, all, white},
      {"texture of one texel", 1, 1, 3.5f, 3.5f, 60.0f, 40.0f, all, tinted},
      // Runs of clear and of opaque texels, which leave or replace the target, under each kind
      // of tint.
      {"bands", 16, 16, 4.5f, 6.5f, 290.0f, 100.0f, all, white, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, true},
      {"bands faded", 16, 16, 4.5f, 6.5f, 290.0f, 100.0f, all, fade, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, true},
      {"bands tinted", 16, 16, 4.5f, 6.5f, 290.0f, 100.0f, all, tinted, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, true},
      // Point sampling: one texel a pixel, clamped to the rectangle in the first and last
      // columns and rows.
      {"point enlarged", 32, 24, 10.3f, 5.6f, 270.4f, 240.7f, all, fade, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, false, true},
      {"point squeezed", 300, 600, 12.5f, 20.5f, 280.0f, 90.0f, all, fade, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, false, true},
      {"point mirrored", 40, 30, 50.2f, 40.7f, 120.0f, 90.0f, Rect(1, 0, -1, 1), tinted, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20,
       false, true},
      {"point sheet cell", 64, 48, 30.0f, 30.0f, 150.0f, 110.0f, all, white, 9, 5, 29, 21, 0, 0, 1 << 20, 1 << 20, false, true},
      {"point clipped", 48, 48, -40.3f, 100.6f, 380.0f, 200.0f, all, tinted, 0, 0, -1, -1, 17, 23, 260, 211, false, true},
      {"point sliver", 16, 16, 100.4f, 20.2f, 2.0f, 80.0f, Rect(0, 0, 0.03f, 1), tinted, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20,
       false, true},
      {"point bands", 16, 16, 4.5f, 6.5f, 290.0f, 100.0f, all, white, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, true, true},
      // One texel a pixel across, no weight to the right: the texel rows serve as they lie,
      // save the last rows, whose whole vectors would read past the texture.
      {"point native width", 40, 300, 20.6f, 10.3f, 40.0f, 45.0f, all, fade, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, false, true},
      {"point native width clipped", 300, 600, -120.4f, 30.0f, 300.0f, 90.0f, all, white, 0, 0, -1, -1, 10, 0, 250, 1 << 20,
       false, true},
      {"on texel centres", 40, 30, 20.0f, 10.0f, 40.0f, 200.0f, all, tinted},
      // Runs of one colour in texel rows that serve as they lie: whole vectors of one texel,
      // then of another or of mixed ones, under each kind of tint.
      {"point flat runs", 300, 600, -120.4f, 30.0f, 300.0f, 90.0f, all, white, 0, 0, -1, -1, 10, 0, 250, 1 << 20, false,
       true, true},
      {"point flat runs faded", 40, 300, 20.6f, 10.3f, 40.0f, 45.0f, all, fade, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20, false,
       true, true},
      {"flat runs on texel centres", 200, 30, 20.0f, 10.0f, 200.0f, 200.0f, all, tinted, 0, 0, -1, -1, 0, 0, 1 << 20, 1 << 20,
       false, false, true},
  };
  for (const QuadCase& c : cases) {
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
