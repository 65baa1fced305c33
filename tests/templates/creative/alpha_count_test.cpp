// The alpha count of the completion measure: every instruction set's build against the plain
// loop over rectangles of many widths, starts and strides (row tails and rows narrower than a
// vector included), inside pictures whose pixels around the rectangle would change the count if
// read; and the plain loop itself on pixels whose colour is set under a zero alpha.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "templates/creative/drawing/alpha_count.h"

namespace TemplatesTest {
namespace {

using Vellum::AlphaCountPath;
using Vellum::AlphaCountPathsForTest;
using Vellum::CountAlphaRowsScalar;

TEST(AlphaCountTest, OnlyAlphaCountsNotTheColourUnderIt) {
  struct Case { const char* name; kiln::Color32 pixel; int want; };
  const Case cases[] = {
      {"white under alpha 0", {255, 255, 255, 0}, 0},
      {"black at alpha 1", {0, 0, 0, 1}, 4},
      {"opaque", {10, 20, 30, 255}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<kiln::Color32> picture(4, c.pixel);
    EXPECT_EQ(CountAlphaRowsScalar(picture.data(), 2, 2, 2), c.want);
    for (const AlphaCountPath& path : AlphaCountPathsForTest()) EXPECT_EQ(path.count(picture.data(), 2, 2, 2), c.want) << path.name;
  }
}

TEST(AlphaCountTest, EveryPathCountsWhatThePlainLoopCounts) {
  const std::vector<AlphaCountPath> paths = AlphaCountPathsForTest();
  ASSERT_GE(paths.size(), 2u) << "at least one vector build besides the plain loop";
  for (const auto& p : paths) std::printf("alpha count path: %s\n", p.name);
  // A picture of 100 x 6; alpha 0 on about half the pixels, often with colour under it.
  constexpr int kWidth = 100, kHeight = 6;
  std::mt19937 rng(7);
  std::vector<kiln::Color32> picture(kWidth * kHeight);
  for (auto& p : picture) {
    uint32_t r = rng();
    p = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r >> 16),
         static_cast<uint8_t>((r >> 24) % 2 ? 0 : (r >> 24) | 1)};
  }
  // The same picture with every alpha set, to go around each rectangle.
  std::vector<kiln::Color32> allSet = picture;
  for (auto& p : allSet) p.a = 255;
  for (const AlphaCountPath& path : paths) {
    SCOPED_TRACE(path.name);
    for (int start = 0; start < 5; ++start) {
      for (int width = 0; start + width <= kWidth - 1; ++width) {
        for (int rows = 0; rows <= 3; ++rows) {
          const kiln::Color32* first = picture.data() + kWidth + start;
          ASSERT_EQ(path.count(first, kWidth, width, rows), CountAlphaRowsScalar(first, kWidth, width, rows))
              << "start " << start << " width " << width << " rows " << rows;
          // Every alpha set around the rectangle: a count that takes in any pixel outside it
          // comes out higher.
          std::vector<kiln::Color32> guarded = allSet;
          for (int r = 0; r < rows; ++r)
            for (int x = 0; x < width; ++x) guarded[(1 + r) * kWidth + start + x] = picture[(1 + r) * kWidth + start + x];
          const kiln::Color32* inGuard = guarded.data() + kWidth + start;
          ASSERT_EQ(path.count(inGuard, kWidth, width, rows), CountAlphaRowsScalar(first, kWidth, width, rows))
              << "guarded, start " << start << " width " << width << " rows " << rows;
        }
      }
    }
  }
}

}  // namespace
}  // namespace TemplatesTest
