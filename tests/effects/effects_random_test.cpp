// The effects' own random stream follows the engine seed: the same engine seed gives the same
// effect draws, and the game's draws do not shift them.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effects_random.h"
#include "engine/core/random.h"

namespace Quorvik::test {
namespace {

std::vector<float> EffectDraws(uint32_t engineSeed, int gameDrawsBetween) {
  kiln::Random::InitState(engineSeed);
  std::vector<float> out;
  for (int i = 0; i < 20; ++i) {
    for (int k = 0; k < gameDrawsBetween; ++k) kiln::Random::value();
    out.push_back(EffectsRandom::value());
    out.push_back(static_cast<float>(EffectsRandom::Range(0, 100)));
  }
  return out;
}

TEST(EffectsRandomTest, SeededFromTheEngineSourceAndIndependentOfItsDraws) {
  std::vector<float> a = EffectDraws(7, 0);
  EXPECT_EQ(EffectDraws(7, 0), a);
  EXPECT_EQ(EffectDraws(7, 3), a) << "game draws do not shift the effects' stream";
  EXPECT_NE(EffectDraws(8, 0), a);
  // Seeding the stream directly still works (tests), until the engine is seeded again.
  EffectsRandom::InitState(99);
  float direct = EffectsRandom::value();
  EffectsRandom::InitState(99);
  EXPECT_EQ(EffectsRandom::value(), direct);
  EXPECT_EQ(EffectDraws(7, 0), a);
}

}  // namespace
}  // namespace Quorvik::test
