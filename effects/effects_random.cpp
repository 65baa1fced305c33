#include "effects/effects_random.h"

#include <random>

#include "engine/core/random.h"

namespace Quorvik {
namespace {

// The effects' stream, seeded from the engine source: reseeded whenever the engine source is
// (the player's --seed), unless the stream was seeded directly after that.
constexpr uint32_t kStreamSalt = 0xeffec75u;

struct Stream {
  std::mt19937 engine;
  bool seeded = false;
  uint64_t generation = 0;
};

std::mt19937& Engine() {
  static Stream s;
  if (!s.seeded || s.generation != kiln::Random::generation()) {
    s.engine.seed(kiln::Random::StreamSeed(kStreamSalt));
    s.seeded = true;
    s.generation = kiln::Random::generation();
  }
  return s.engine;
}

}  // namespace

void EffectsRandom::InitState(uint32_t seed) { Engine().seed(seed); }

// Built from the raw 32-bit draws rather than a standard distribution, whose results may
// differ between library versions.
float EffectsRandom::value() { return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0); }

float EffectsRandom::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

int EffectsRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(Engine()() % span));
}

}  // namespace Quorvik
