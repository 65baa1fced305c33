// The draw layer's completion measure: block by block at the thresholds, empty blocks, the
// creep near the goal, a grid that does not divide the picture, and the erase measure.
#include <gtest/gtest.h>

#include <vector>

#include "templates/creative/drawing/draw_completion.h"

namespace TemplatesTest {
namespace {

using Vellum::DrawCompletion;

std::vector<kiln::Color32> Solid(int w, int h, uint8_t a, uint8_t grey = 255) {
  return std::vector<kiln::Color32>(static_cast<size_t>(w) * h, kiln::Color32{grey, grey, grey, a});
}

TEST(DrawCompletionTest, EachCheckMeasuresOneBlockAndCompletesAtTheThreshold) {
  struct Case { const char* name; float revealedShare; int checks; bool done; };
  // A 60 x 60 picture, fully drawn-on in the reference; the revealed picture covers the given
  // share of every block's columns. 36 blocks; goal 0.9 x 36 = 32.4.
  const Case cases[] = {
      {"everything revealed: block values 1/0.9, done on the 30th check", 1.0f, 30, true},
      {"29 checks are one short", 1.0f, 29, false},
      {"80 % revealed: 0.889 a block, 36 checks reach 32.0, the creep then finishes", 0.8f, 36, false},
      {"half revealed never finishes", 0.5f, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ref = Solid(60, 60, 255);
    auto shown = Solid(60, 60, 0);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if ((x % 10) < static_cast<int>(c.revealedShare * 10 + 0.5f)) shown[x + y * 60].a = 255;
    DrawCompletion d;
    d.Start(ref.data(), 60, 60);
    bool done = false;
    for (int i = 0; i < c.checks && !done; ++i) done = d.CheckProgress(shown.data(), 0.0f);
    EXPECT_EQ(done, c.done) << d.completedProgress;
  }
}

TEST(DrawCompletionTest, TheCreepFinishesANearlyCoveredLayer) {
  auto ref = Solid(60, 60, 255);
  auto shown = Solid(60, 60, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) shown[x + y * 60].a = (x % 10) < 8 ? 255 : 0;  // 0.889 a block: 32.0
  DrawCompletion d;
  d.Start(ref.data(), 60, 60);
  for (int i = 0; i < 36; ++i) ASSERT_FALSE(d.CheckProgress(shown.data(), 0.0f));
  EXPECT_NEAR(d.completedProgress, 32.0f, 1e-3f);
  int checks = 0;
  while (!d.CheckProgress(shown.data(), 1.0f / 60) && checks < 1000) ++checks;
  EXPECT_NEAR(checks, 24, 2) << "0.4 at a frame time of 1/60 a check";
}

TEST(DrawCompletionTest, BlocksWithoutPictureCountOnceAndTheLastBlockStaysInside) {
  // Only the left half of the picture has pixels: the right half's 18 blocks count 1 each.
  auto ref = Solid(60, 60, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 30; ++x) ref[x + y * 60].a = 255;
  auto nothing = Solid(60, 60, 0);
  DrawCompletion d;
  d.Start(ref.data(), 60, 60);
  for (int i = 0; i < 72; ++i) d.CheckProgress(nothing.data(), 0.0f);
  EXPECT_NEAR(d.completedProgress, 18.0f, 1e-4f) << "counted once, not every round";
  // A 64 x 64 picture: blocks of 10, the grid's right column at 50..59 (the rest never counts).
  DrawCompletion odd;
  auto big = Solid(64, 64, 255);
  odd.Start(big.data(), 64, 64);
  EXPECT_EQ(odd.CountAlpha(big.data(), 35), 100);
}

TEST(DrawCompletionTest, EraseModeCountsDarkPixelsOverAThreeByThreeGrid) {
  struct Case { const char* name; uint8_t grey; uint8_t alpha; int checks; bool done; };
  const Case cases[] = {
      {"all rubbed dark: done after nine blocks", 10, 255, 9, true},
      {"eight blocks are not enough", 10, 255, 8, false},
      {"grey 0.1 or more is not rubbed out", 26, 255, 30, false},
      {"alpha is ignored", 10, 0, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = Solid(30, 30, c.alpha, c.grey);
    DrawCompletion d;
    d.Start(nullptr, 30, 30);
    bool done = false;
    for (int i = 0; i < c.checks && !done; ++i) done = d.CheckEraseProgress(shown.data());
    EXPECT_EQ(done, c.done) << d.completedProgress;
  }
  // A wrap count beyond the grid stays inside the picture.
  DrawCompletion wide;
  wide.maxBlockCount = 12;
  auto shown = Solid(30, 30, 255, 0);
  wide.Start(nullptr, 30, 30);
  for (int i = 0; i < 24; ++i) wide.CheckEraseProgress(shown.data());
  EXPECT_GE(wide.completedProgress, 0.9f);
}

}  // namespace
}  // namespace TemplatesTest
