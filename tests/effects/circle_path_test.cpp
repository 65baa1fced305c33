// CirclePath: whatever it has kept from the directions before, the point at each step is the one
// a path that never saw another direction gives, to the bit: a direction turning to (0, 0) and
// back, to minus zero, or to another one never leaves a stale measure in use.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "effects/circle_path.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::CirclePath;

uint64_t Bits(kiln::Vector2 v) { return std::bit_cast<uint64_t>(v); }

TEST(CirclePath, EachPointIsThatOfAFreshPathToTheBit) {
  struct Step {
    kiln::Vector2 d;
    float t;
  };
  const Step steps[] = {
      {{0.5f, 0.25f}, 0.1f}, {{0, 0}, 0.2f},      {{0.5f, 0.25f}, 0.3f}, {{-0.0f, 0}, 0.4f}, {{0, -0.0f}, 0.45f},
      {{0.5f, 0.25f}, 0.5f}, {{1, -1}, 0.6f},      {{0, 0}, 0.7f},        {{1, -1}, 0.8f},    {{0, 2}, 0.9f},
      {{0, 0}, 1.0f},        {{0.5f, 0.25f}, 0.0f},
  };
  CirclePath kept;
  for (const Step& s : steps) {
    CirclePath fresh;
    EXPECT_EQ(Bits(kept.At(s.d, s.t)), Bits(fresh.At(s.d, s.t))) << s.d.x << ", " << s.d.y << " at " << s.t;
  }
  // A flat direction, of either sign of zero, gives (0, 0).
  EXPECT_EQ(Bits(kept.At({0, 0}, 0.3f)), Bits(kiln::Vector2()));
  EXPECT_EQ(Bits(kept.At({-0.0f, 0}, 0.3f)), Bits(kiln::Vector2()));
}

}  // namespace
}  // namespace Quorvik::test
