// Random: the engine's one seedable random source. Every game draw goes through it, so a run
// started with a seed (the player's --seed N, or a test) draws the same numbers every time.
//
//   kiln::Random::InitState(42);          // fix the sequence
//   int i = kiln::Random::Range(0, 10);   // whole number in [0, 10)
//   float f = kiln::Random::Range(-1.f, 1.f);  // float in [-1, 1], both ends included
//   float u = kiln::Random::value();      // float in [0, 1], both ends included
//   Vector2 p = kiln::Random::insideUnitCircle();
//
// Until a seed is set, the source is seeded from the machine's entropy once, at the first draw,
// so two installs do not share a sequence. Modules that keep a stream of their own (the effects)
// seed it from StreamSeed() and reseed when generation() changes. Safe from any thread (the
// sequence is repeatable only for draws made in a fixed order, i.e. on the main thread).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace kiln {

class Random {
 public:
  // Restarts the sequence from `seed`; bumps generation().
  static void InitState(uint32_t seed);
  // The seed in use (drawn from entropy at first use when none was set).
  static uint32_t seed();
  // True once InitState was called (a repeatable run).
  static bool seeded();
  // Counts InitState calls, so derived streams know when to reseed.
  static uint64_t generation();
  // A seed for a module's own stream, fixed by the engine seed and the stream's `salt`
  // (independent of how many draws were made before).
  static uint32_t StreamSeed(uint32_t salt);

  // Uniform float in [0, 1], both ends included.
  static float value();
  // Uniform double in [0, 1), 1 excluded: for draws compared against shares (r < p).
  static double Unit();
  // Uniform float in [lo, hi], both ends included (order of the ends does not matter).
  static float Range(float lo, float hi);
  // Uniform whole number in [lo, hi); lo when hi <= lo.
  static int Range(int lo, int hi);
  // Uniform point inside (or on) the circle / sphere of radius 1.
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  // Raw 32-bit draw.
  static uint32_t NextUInt();
};

}  // namespace kiln
