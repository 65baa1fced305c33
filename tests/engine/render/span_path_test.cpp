#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/render/pixel_ops.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/span_kernels.h"
#include "engine/render/texture2d.h"

namespace kiln {
namespace {

// Restores the default path whatever a test did.
struct PathGuard {
  ~PathGuard() {
    ForceSpanTargetForTest(0);
    SetSpanPath(SpanPath::Best);
  }
};

Texture2D NoiseTexture(int w, int h, uint32_t seed) {
  Texture2D t(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = rng();
      // Some fully transparent and fully opaque texels, so every blend branch runs.
      uint8_t a = (v >> 24) < 40 ? 0 : (v >> 24) > 215 ? 255 : uint8_t(v >> 24);
      t.SetPixel32(x, y, Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), a});
    }
  return t;
}

// Many sprites: scaled up and down, rotated or not, clipped at the edges, tinted, over a
// noisy background; drawn with the given span loop.
std::vector<Color32> Draw(SpanPath path, const Texture2D& tex) {
  SetSpanPath(path);
  RenderTexture rt(97, 83);
  std::mt19937 bg(7);
  for (int i = 0; i < rt.width() * rt.height(); ++i) {
    uint32_t v = bg();
    rt.pixels()[i] = Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
  Rasterizer r(rt);
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(-20, 100), size(2, 70), angle(0, 6.3f), unit(0, 1);
  DrawParams p;
  p.texture = &tex;
  for (int i = 0; i < 150; ++i) {
    p.color = i % 3 == 0 ? Color::white() : Color(unit(rng), unit(rng), unit(rng), unit(rng));
    float a = i % 2 ? angle(rng) : 0.0f, w = size(rng), h = size(rng);
    Vector2 ex{std::cos(a) * w, std::sin(a) * w}, ey{-std::sin(a) * h, std::cos(a) * h};
    if (i % 5 == 0) {
      p.texX0 = 3; p.texY0 = 2; p.texX1 = 20; p.texY1 = 15;  // a sprite's rectangle of the sheet
    } else {
      p.texX0 = 0; p.texY0 = 0; p.texX1 = -1; p.texY1 = -1;
    }
    r.DrawQuad(p, {pos(rng), pos(rng)}, ex, ey, Rect(0, 0, 1, 1));
  }
  return std::vector<Color32>(rt.pixels(), rt.pixels() + rt.width() * rt.height());
}

TEST(SpanPath, EveryLoopDrawsTheScalarPicture) {
  PathGuard guard;
  Texture2D tex = NoiseTexture(32, 24, 5);
  std::vector<Color32> scalar = Draw(SpanPath::Scalar, tex);
  for (SpanPath path : {SpanPath::Best, SpanPath::Portable}) {
    std::vector<Color32> got = Draw(path, tex);
    int differ = 0;
    for (size_t i = 0; i < got.size(); ++i) differ += !(got[i] == scalar[i]);
    EXPECT_EQ(differ, 0) << "span loop " << spanTargetName() << " differs from the scalar loop";
  }
}

TEST(SpanPath, EveryInstructionSetDrawsTheScalarPicture) {
  PathGuard guard;
  Texture2D tex = NoiseTexture(32, 24, 5);
  std::vector<Color32> scalar = Draw(SpanPath::Scalar, tex);
  std::vector<int64_t> targets = SpanTargetsForTest();
  EXPECT_FALSE(targets.empty());
  for (int64_t target : targets) {
    ForceSpanTargetForTest(target);
    std::vector<Color32> got = Draw(SpanPath::Best, tex);
    int differ = 0;
    for (size_t i = 0; i < got.size(); ++i) differ += !(got[i] == scalar[i]);
    EXPECT_EQ(differ, 0) << "span loop " << spanTargetName() << " differs from the scalar loop";
  }
}

TEST(SpanPath, VectorLoopMatchesScalarAtEveryLengthAndStep) {
  PathGuard guard;
  // Spans of every length up to a few vectors (tails included), stepping forwards, backwards,
  // diagonally and not at all; along one texel row by up to one, up to two and over two texels
  // a pixel, on the texture's last two rows (where the row loop's loads would pass the end) and
  // past its first and last row (where the rows are clamped);
  // straight through the kernel and through the scalar loop.
  Texture2D tex = NoiseTexture(40, 40, 11);
  struct Step { float u, v, du, dv; } steps[] = {
      {0.5f, 0.5f, 0.013f, 0},    {0.5f, 0.5f, -0.011f, 0},    {0.5f, 0.5f, 0.007f, 0.005f},
      {0.5f, 0.5f, 0, 0},         {0.5f, 0.5f, 0.031f, -0.017f}, {0.02f, 0.3f, 0.025f, 0},
      {0.02f, 0.3f, 0.0249f, 0},  {0.02f, 0.3f, 0.047f, 0},    {0.02f, 0.3f, 0.05f, 0},
      {0.02f, 0.3f, 0.061f, 0},   {0.3f, 0.97f, 0.012f, 0},    {0.02f, 0.97f, 0.04f, 0},
      {0.02f, 0.995f, 0.02f, 0},  {0.1f, 0.004f, 0.045f, 0},  {0.02f, 0.999f, 0.08f, 0}};
  for (SpanPath path : {SpanPath::Best, SpanPath::Portable}) {
    for (const Step& st : steps) {
      for (int n = 1; n <= 53; ++n) {
        std::vector<Color32> a(n, Color32{10, 200, 30, 128}), b = a;
        ShaderSpan s;
        s.count = n;
        s.mainTex = &tex;
        s.u = st.u;
        s.v = st.v;
        s.du = st.du;
        s.dv = st.dv;
        s.color = Color(0.9f, 0.5f, 1.0f, 0.75f);
        s.texX0 = 0; s.texY0 = 0; s.texX1 = 40; s.texY1 = 40;
        SetSpanPath(SpanPath::Scalar);
        s.dst = a.data();
        SpritesDefaultSpan(s);
        SetSpanPath(path);
        s.dst = b.data();
        PrepareTint(s);
        SpritesDefaultSpan(s);
        for (int i = 0; i < n; ++i)
          ASSERT_TRUE(a[i] == b[i]) << spanTargetName() << " length " << n << " pixel " << i << " u " << st.u << " v " << st.v
                                   << " du " << st.du;
      }
    }
  }
}

TEST(SpanPath, PixelsOverMatchesTheScalarBlendAtEveryLength) {
  PathGuard guard;
  // Rows of every length up to a few vectors, with runs of clear and of opaque pixels among
  // partly clear ones, over a noisy target.
  std::mt19937 rng(21);
  for (int64_t target : SpanTargetsForTest()) {
    ForceSpanTargetForTest(target);
    PixelsOverFn over = pixelsOverFn();
    ASSERT_NE(over, nullptr) << spanTargetName();
    for (int n = 0; n <= 70; ++n) {
      std::vector<Color32> src(static_cast<size_t>(n)), want(static_cast<size_t>(n) + 1), got;
      const int kind = n % 3;  // 0 mixed, 1 mostly clear, 2 mostly opaque
      for (int i = 0; i < n; ++i) {
        uint32_t v = rng();
        uint8_t a = uint8_t(v >> 24);
        if (kind == 1 && i % 7 != 0) a = 0;
        if (kind == 2 && i % 7 != 0) a = 255;
        src[static_cast<size_t>(i)] = Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), a};
      }
      for (Color32& c : want) {
        uint32_t v = rng();
        c = Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
      }
      got = want;
      for (int i = 0; i < n; ++i) pixel::BlendOver(want[static_cast<size_t>(i)], src[static_cast<size_t>(i)]);
      over(reinterpret_cast<const uint32_t*>(src.data()), reinterpret_cast<uint32_t*>(got.data()), n);
      // The pixel past the row stays as it was.
      EXPECT_TRUE(got == want) << spanTargetName() << ", " << n << " pixels";
    }
  }
  ForceSpanTargetForTest(0);
  SetSpanPath(SpanPath::Scalar);
  EXPECT_EQ(pixelsOverFn(), nullptr);
}

TEST(SpanPath, PathsHaveNames) {
  PathGuard guard;
  SetSpanPath(SpanPath::Scalar);
  EXPECT_STREQ(spanTargetName(), "scalar");
  SetSpanPath(SpanPath::Portable);
  EXPECT_STREQ(spanTargetName(), "EMU128");
  SetSpanPath(SpanPath::Best);
  EXPECT_NE(std::string(spanTargetName()), "scalar");
}

}  // namespace
}  // namespace kiln
