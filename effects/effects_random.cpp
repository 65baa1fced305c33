#include "effects/effects_random.h"

#include <random>

namespace Quorvik {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(12345u);
  return engine;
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
