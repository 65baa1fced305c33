#include "engine/core/random.h"

#include <atomic>
#include <mutex>
#include <random>

namespace kiln {

namespace {

struct RandomState {
  std::mutex mutex;
  std::mt19937 engine;
  uint32_t seed = 0;
  bool seeded = false;  // seeded by InitState
  std::atomic<uint64_t> generation{0};  // read without the lock on every effects draw
};

// Seeded from the machine's entropy at first use (thread-safe static initialisation); never
// destroyed, so draws during static teardown stay valid.
RandomState& R() {
  static RandomState* s = [] {
    auto* r = new RandomState();
    r->seed = std::random_device{}();
    r->engine.seed(r->seed);
    return r;
  }();
  return *s;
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
  std::lock_guard lock(s.mutex);
  s.seed = seed;
  s.engine.seed(seed);
  s.seeded = true;
  s.generation.fetch_add(1, std::memory_order_release);
}

uint32_t Random::seed() {
  std::lock_guard lock(R().mutex);
  return R().seed;
}
bool Random::seeded() {
  std::lock_guard lock(R().mutex);
  return R().seeded;
}
uint64_t Random::generation() { return R().generation.load(std::memory_order_acquire); }
uint32_t Random::StreamSeed(uint32_t salt) { return Mix(seed() ^ Mix(salt + 0x9e3779b9u)); }

uint32_t Random::NextUInt() {
  RandomState& s = R();
  std::lock_guard lock(s.mutex);
  return static_cast<uint32_t>(s.engine());
}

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
