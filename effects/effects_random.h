// The random source of animations and particles: one seeded generator, so that a test or a
// headless run that sets the seed sees the same delays, hops and particles every time.
#pragma once

#include <cstdint>

namespace Quorvik {

struct EffectsRandom {
  static void InitState(uint32_t seed);
  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform float in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // Uniform whole number in [lo, hi) (lo when hi <= lo).
  static int Range(int lo, int hi);
};

}  // namespace Quorvik
