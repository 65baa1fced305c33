// The particles' eases: within two float steps of the true sine and cosine over a life, exact at
// its ends, the same for an age alone and in any lane of a batch, and the library's functions
// for ages no living particle has.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effects/particle_block.h"
#include "effects/particle_eases.h"

namespace Quorvik::test {
namespace {

using Particles::Lanes;
using Particles::EasesOf;

double Step(double v) { return std::nextafter(static_cast<float>(std::fabs(v)), 2.0f) - static_cast<float>(std::fabs(v)); }

TEST(ParticleEasesTest, CloseToTheTrueCurvesOverALife) {
  double worstOut = 0, worstIn = 0;
  for (int k = 0; k <= 1 << 16; ++k) {
    const float t = static_cast<float>(k) / (1 << 16);
    float in, out;
    EasesOf(t, in, out);
    const double a = static_cast<double>(t) * M_PI / 2;
    worstOut = std::max(worstOut, std::fabs(out - std::sin(a)) / Step(std::sin(a)));
    worstIn = std::max(worstIn, std::fabs(in - (1 - std::cos(a))));
    ASSERT_GE(out, 0.0f) << t;
    ASSERT_LE(out, 1.0f) << t;
    ASSERT_GE(in, 0.0f) << t;
    ASSERT_LE(in, 1.0f) << t;
  }
  EXPECT_LE(worstOut, 2.0);      // float steps of the sine
  EXPECT_LE(worstIn, 2.5e-7);    // the library's 1 - cos in floats is off by up to 1.4e-7
}

TEST(ParticleEasesTest, ExactAtBirthAndEnd) {
  struct Case {
    float t, in, out;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {-0.0f, 0, -0.0f}};
  for (const Case& c : cases) {
    float in, out;
    EasesOf(c.t, in, out);
    EXPECT_EQ(in, c.in) << c.t;
    EXPECT_EQ(out, c.out) << c.t;
  }
}

// A new particle takes its eases at age 0 from CustomParticle's own zeros.
TEST(ParticleEasesTest, AtBirthBothArePositiveZeros) {
  float in = 1, out = 1;
  EasesOf(0.0f, in, out);
  EXPECT_EQ(std::bit_cast<uint32_t>(in), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(out), 0u);
  const Particles::CustomParticle born;
  EXPECT_EQ(std::bit_cast<uint32_t>(born.lifeTime), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(born.easeIn), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(born.easeOut), 0u);
}

TEST(ParticleEasesTest, ABatchGivesEachAgeItsOwnEases) {
  const float ages[] = {0, 0.1f, 0.25f, 0.4999f, 0.5f, 0.5001f, 0.75f, 0.99f, 1, 1.2f, -0.3f, 3, -2, 40};
  for (float a : ages)
    for (float b : ages)
      for (int lane = 0; lane < 4; ++lane) {
        Lanes t{b, b, b, b};
        t[lane] = a;
        Lanes in, out;
        EasesOf(t, in, out);
        float oneIn, oneOut;
        EasesOf(a, oneIn, oneOut);
        EXPECT_EQ(in[lane], oneIn) << a << " beside " << b;
        EXPECT_EQ(out[lane], oneOut) << a << " beside " << b;
      }
}

TEST(ParticleEasesTest, AgesOutsideALifeTakeTheLibraryFunctions) {
  const float ages[] = {2, -1, 7.5f, 1e6f};
  for (float t : ages) {
    float in, out;
    EasesOf(t, in, out);
    const float angle = t * 1.57079632679489661923f;
    EXPECT_EQ(out, std::sin(angle)) << t;
    EXPECT_EQ(in, 1 - std::cos(angle)) << t;
  }
  for (float t : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    float in, out;
    EasesOf(t, in, out);
    EXPECT_TRUE(std::isnan(in) && std::isnan(out)) << t;
  }
}

}  // namespace
}  // namespace Quorvik::test
