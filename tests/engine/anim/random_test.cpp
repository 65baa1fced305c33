// The engine's random source: ranges and their ends, repeatability by seed, derived streams.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"

namespace kiln::test {
namespace {

// Reseeds, then mixes the kinds of draw, 250 numbers in all, so a difference in one kind also
// shifts the ones after it. Whole numbers are stored as floats to fit one list.
std::vector<float> Draws(uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::value());
    out.push_back(static_cast<float>(Random::Range(-3, 7)));
    out.push_back(Random::Range(2.0f, 4.0f));
    out.push_back(Random::insideUnitCircle().x);
    out.push_back(Random::insideUnitSphere().z);
  }
  return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
  EXPECT_EQ(Draws(42), Draws(42));
  std::vector<float> other = Draws(43);
  EXPECT_NE(Draws(42), other);
  Random::InitState(43);
  EXPECT_EQ(Random::seed(), 43u);
  EXPECT_TRUE(Random::seeded());
}

TEST(RandomTest, RangesKeepTheirBounds) {
  Random::InitState(7);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) {
    // The upper end is left out for whole numbers, so this gives -2 to 2, the five values counted
    // below. The float range may include its upper end.
    int v = Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    ints.insert(v);
    float f = Random::Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
    double u = Random::Unit();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    EXPECT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
  }
  EXPECT_EQ(ints.size(), 5u) << "every whole number of [lo, hi) is drawn";
  struct Case {
    int lo, hi, expected;
  };
  // An empty range (4, 4) and a reversed one (5, 2) both give the lower argument, and (0, 1) can
  // give only 0.
  for (Case c : {Case{4, 4, 4}, Case{5, 2, 5}, Case{0, 1, 0}}) EXPECT_EQ(Random::Range(c.lo, c.hi), c.expected);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  // Reversed floats are handled differently: the result lies between the two ends.
  float reversed = Random::Range(3.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 3.0f);
}

TEST(RandomTest, StreamSeedsFollowTheEngineSeedNotTheDraws) {
  Random::InitState(5);
  uint32_t a = Random::StreamSeed(1);
  // A draw in between must not change the stream's seed.
  Random::value();
  EXPECT_EQ(Random::StreamSeed(1), a);
  EXPECT_NE(Random::StreamSeed(2), a);
  uint64_t g = Random::generation();
  Random::InitState(6);
  // Reseeding raises the generation by one, and the same stream number then yields another seed.
  EXPECT_EQ(Random::generation(), g + 1);
  EXPECT_NE(Random::StreamSeed(1), a);
}

}  // namespace
}  // namespace kiln::test
