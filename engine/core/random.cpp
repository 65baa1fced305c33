#include "engine/core/random.h"

#include <random>

namespace kiln {

namespace {

struct RandomState {
  std::mt19937 engine;
  uint32_t seed = 0;
  bool initialised = false;  // engine seeded (from entropy or InitState)
  bool seeded = false;       // seeded by InitState
  uint64_t generation = 0;
};

RandomState& R() {
  static RandomState s;
  if (!s.initialised) {
    s.seed = std::random_device{}();
    s.engine.seed(s.seed);
    s.initialised = true;
  }
  return s;
}

// Final mix of a 32-bit hash (spreads neighbouring seeds apart).
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

}  // namespace

void Random::InitState(uint32_t seed) {
  RandomState& s = R();
  s.seed = seed;
  s.engine.seed(seed);
  s.seeded = true;
  ++s.generation;
}

uint32_t Random::seed() { return R().seed; }
bool Random::seeded() { return R().seeded; }
uint64_t Random::generation() { return R().generation; }
uint32_t Random::StreamSeed(uint32_t salt) { return Mix(R().seed ^ Mix(salt + 0x9e3779b9u)); }

uint32_t Random::NextUInt() { return static_cast<uint32_t>(R().engine()); }

// Built from the raw 32-bit draws rather than a standard distribution, whose results may differ
// between library versions.
float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

double Random::Unit() { return static_cast<double>(NextUInt()) / 4294967296.0; }

float Random::Range(float lo, float hi) {
  // Computed in double so that the ends are reached exactly at the extreme draws.
  double u = static_cast<double>(NextUInt()) / 4294967295.0;
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(NextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace kiln
