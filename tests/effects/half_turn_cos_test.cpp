// HalfTurnCos: within one float step of std::cos on every angle from 0 to pi it is asked for (a
// spread sample of the floats there, and the ends and middle exactly), and std::cos itself
// everywhere else.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "effects/half_turn_cos.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::HalfTurnCos;

// Float steps between two floats of the same sign.
int64_t Steps(float a, float b) {
  return std::llabs(int64_t(std::bit_cast<int32_t>(a)) - int64_t(std::bit_cast<int32_t>(b)));
}

TEST(HalfTurnCos, IsWithinOneFloatStepOfTheLibraryFromZeroToPi) {
  const uint32_t top = std::bit_cast<uint32_t>(3.14159274f);
  int64_t differing = 0, samples = 0;
  for (uint32_t b = 0; b <= top; b += 997) {
    const float x = std::bit_cast<float>(b), lib = std::cos(x), ours = HalfTurnCos(x);
    ++samples;
    if (ours == lib) continue;
    ++differing;
    ASSERT_EQ(std::signbit(ours), std::signbit(lib)) << x;
    ASSERT_LE(Steps(ours, lib), 1) << x;
  }
  EXPECT_LT(differing, samples / 1000);  // nearly always the same value
  const float pi = 3.14159274f;
  for (float x : {0.0f, pi / 4, pi / 2, 3 * pi / 4, pi}) EXPECT_EQ(HalfTurnCos(x), std::cos(x)) << x;
}

TEST(HalfTurnCos, OtherAnglesAreTheLibrarys) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float x : {-0.0f, -1e-30f, -0.5f, 3.14159298f, 4.0f, 100.0f, -100.0f, 1e30f, inf, -inf})
    EXPECT_EQ(std::bit_cast<uint32_t>(HalfTurnCos(x)), std::bit_cast<uint32_t>(std::cos(x))) << x;
  EXPECT_TRUE(std::isnan(HalfTurnCos(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace Quorvik::test
