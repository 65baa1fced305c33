// The soft dab's row loops: every instruction set's build against the plain loop, byte for
// byte, over rows of many lengths and offsets (tails included); and discs of many radii, clipped
// or not, against the disc worked out pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "templates/creative/painting/brush.h"
#include "templates/creative/painting/soft_dab.h"

namespace TemplatesTest {
namespace {

using Vellum::SoftDabPath;
using Vellum::SoftDabPathsForTest;
using Vellum::SoftDabRowScalar;

std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(bytes);
  for (auto& b : v) {
    uint32_t r = rng();
    // The extremes often, so that the largest sums and the zero alphas are reached.
    b = (r >> 8) % 5 == 0 ? 0 : (r >> 8) % 5 == 1 ? 255 : static_cast<uint8_t>(r);
  }
  return v;
}

TEST(SoftDabRowTest, EveryPathPaintsTheBytesOfThePlainLoop) {
  const std::vector<SoftDabPath> paths = SoftDabPathsForTest();
  ASSERT_GE(paths.size(), 2u) << "at least one vector loop besides the plain one";
  for (const auto& p : paths) std::printf("soft dab path: %s\n", p.name);
  struct Pattern { const char* name; uint16_t k[3]; };
  const Pattern patterns[] = {
      {"no paint", {0, 0, 0}},
      {"white", {255, 255, 255}},
      {"mixed", {229, 76, 51}},
  };
  // Rows of whole pixels around a guard band: a loop may only touch the pixels it is given.
  constexpr int kGuard = 20, kLongest = 150;
  const std::vector<uint8_t> start = Noise(4 * (kLongest + 2 * kGuard + 4), 1);
  std::vector<uint8_t> original = Noise(start.size(), 2);
  std::vector<uint8_t> clear = original;
  for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
  for (const SoftDabPath& path : paths) {
    SCOPED_TRACE(path.name);
    for (const Pattern& pat : patterns) {
      SCOPED_TRACE(pat.name);
      const uint16_t pattern[8] = {pat.k[0], pat.k[1], pat.k[2], 0, pat.k[0], pat.k[1], pat.k[2], 0};
      for (const std::vector<uint8_t>* under : {&original, &clear}) {
        for (int offset = 0; offset < 4; ++offset) {
          for (int count = 0; count <= kLongest; ++count) {
            std::vector<uint8_t> want = start, got = start;
            const size_t at = 4 * static_cast<size_t>(kGuard + offset);
            uint8_t wantAny = SoftDabRowScalar(want.data() + at, under->data() + at, count, pattern);
            uint8_t gotAny = path.row(got.data() + at, under->data() + at, count, pattern);
            ASSERT_EQ(gotAny != 0, wantAny != 0) << "count " << count << " offset " << offset;
            ASSERT_TRUE(std::equal(got.begin(), got.end(), want.begin()))
                << "count " << count << " offset " << offset << " alpha " << (under == &clear ? "clear" : "mixed");
          }
        }
      }
    }
  }
}

TEST(SoftDabRowTest, OneUnpaintedAlphaAnywhereInTheRowCounts) {
  const uint16_t pattern[8] = {100, 100, 100, 0, 100, 100, 100, 0};
  for (const SoftDabPath& path : SoftDabPathsForTest()) {
    SCOPED_TRACE(path.name);
    for (int count : {1, 7, 16, 33, 64}) {
      for (int at = 0; at < count; ++at) {
        std::vector<uint8_t> px(4 * count, 50), under(4 * count, 0);
        under[4 * at + 3] = 1;
        ASSERT_NE(path.row(px.data(), under.data(), count, pattern), 0) << "count " << count << " at " << at;
        EXPECT_EQ(px[4 * at + 3], 1);
      }
    }
  }
}

// Discs against the definition: (x - x0)² + (y - y0)² < r² around the integer parts, inside the
// picture; soft ones mix (9 v + k) / 10, solid ones paint the colour; alpha from the original.
TEST(BrushTest, DiscsOfEveryRadiusCoverExactlyTheirPixels) {
  constexpr int W = 90, H = 70;
  const kiln::Color paint(0.9f, 0.3f, 0.2f, 1);
  const uint16_t k[3] = {229, 76, 51};
  const uint8_t solid[3] = {229, 76, 51};
  const std::vector<uint8_t> noise = Noise(4 * W * H, 3), under = Noise(4 * W * H, 4);
  struct Centre { float x, y; };
  const Centre centres[] = {{45.5f, 35.2f}, {0, 0}, {-5, 30}, {89.9f, 69.9f}, {95, -3}, {20, 75}};
  for (bool soft : {true, false}) {
    for (int r : {1, 2, 3, 4, 5, 8, 17, 31, 64, 100}) {
      for (const Centre& c : centres) {
        SCOPED_TRACE(::testing::Message() << (soft ? "soft" : "solid") << " r " << r << " at " << c.x << ", " << c.y);
        std::vector<kiln::Color32> px(W * H), orig(W * H);
        std::memcpy(px.data(), noise.data(), noise.size());
        std::memcpy(orig.data(), under.data(), under.size());
        std::vector<kiln::Color32> want = px;
        const int x0 = static_cast<int>(c.x), y0 = static_cast<int>(c.y);
        bool wantChanged = false;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            if ((x - x0) * (x - x0) + (y - y0) * (y - y0) >= r * r) continue;
            uint8_t* b = &want[x + y * W].r;
            for (int j = 0; j < 3; ++j) b[j] = soft ? static_cast<uint8_t>((9 * b[j] + k[j]) / 10) : solid[j];
            b[3] = orig[x + y * W].a;
            wantChanged |= b[3] != 0;
          }
        bool changed = Vellum::Brush(paint, 1, false).Disc({px.data(), orig.data(), W, H}, c.x, c.y, r, soft);
        EXPECT_EQ(changed, wantChanged);
        int differ = 0;
        for (int i = 0; i < W * H; ++i) differ += !(px[i] == want[i]);
        EXPECT_EQ(differ, 0);
      }
    }
  }
}

}  // namespace
}  // namespace TemplatesTest
