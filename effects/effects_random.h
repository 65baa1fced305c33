// The random stream of animations and particles. It is its own generator (particles draw
// often, and their draws must not shift the game's), seeded from the engine's source
// (kiln::Random) and reseeded whenever that is, so a run with --seed sees the same delays, hops
// and particles every time. InitState seeds the stream directly (tests).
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
