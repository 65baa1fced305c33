// Particle frames of several effects at once: the state of every particle and every mesh,
// frame after frame, while effects are disabled, enabled again, destroyed, lose their emitter,
// are played after their own update or are added in the middle of a frame, and while animations
// draw from the same random stream. The digests were taken from the effects updated one by one
// in their own Update; any way of updating them must keep each bit and each draw in its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "effects/particles_controller.h"
#include "effects_fixture.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"

namespace Quorvik::test {

// Runs `step(frame)` in its Update: made before the effects it runs before them, made after
// them it runs after them.
class FrameScript : public kiln::MonoBehaviour {
  KILN_COMPONENT(FrameScript, kiln::MonoBehaviour)

 public:
  std::function<void(int)> step;
  int frame = 0;
  void Update() override {
    ++frame;
    if (step) step(frame);
  }
};

}  // namespace Quorvik::test

KILN_COMPONENT_IMPL(Quorvik::test::FrameScript)

namespace Quorvik::test {
namespace {

using Particles::CustomParticleTypes;
using Particles::ParticlesController;

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void AddAll(const std::vector<T>& v) {
    uint64_t n = v.size();
    Add(&n, sizeof n);
    if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
  }
};

class ParticleFramesTest : public EffectsTest {
 protected:
  ParticlesController* Effect(CustomParticleTypes type, kiln::Transform* emitter, bool playing = true) {
    auto* p = kiln::GameObject::Create("fx")->AddComponent<ParticlesController>();
    p->type = type;
    p->amount = 25;
    p->speed = 12;
    p->direction = {0.3f, -1};
    p->bound = {60, 30};
    p->anchor = {5, 10, 0};
    p->tParent.reset(emitter);
    p->isPlaying = playing;
    effects.emplace_back(p);
    return p;
  }
  kiln::Transform* Emitter(kiln::Vector3 at) {
    kiln::GameObject* go = kiln::GameObject::Create("emitter");
    go->transform()->set_position(at);
    return go->transform();
  }
  // Every live effect's particles and mesh, in the order the effects were made.
  uint64_t State(size_t* particles = nullptr) const {
    Digest d;
    size_t count = 0;
    for (const auto& ref : effects) {
      const ParticlesController* p = ref.get();
      uint8_t alive = p != nullptr;
      d.Add(&alive, 1);
      if (!p) continue;
      count += p->particles().size();
      for (const auto& part : p->particles()) {
        d.Add(&part.position, sizeof part.position);
        d.Add(&part.velocity, sizeof part.velocity);
        d.Add(&part.color, sizeof part.color);
        d.Add(&part.lifeTime, sizeof part.lifeTime);
        d.Add(&part.size, sizeof part.size);
        d.Add(&part.easeIn, sizeof part.easeIn);
        d.Add(&part.easeOut, sizeof part.easeOut);
      }
      float timer = p->spawnTimer();
      d.Add(&timer, sizeof timer);
      if (const auto& m = p->mesh()) {
        d.AddAll(m->vertices);
        d.AddAll(m->colors);
        d.AddAll(m->uv);
        d.AddAll(m->triangles);
        kiln::Bounds b = m->bounds();
        d.Add(&b, sizeof b);
      }
    }
    if (particles) *particles = count;
    return d.h;
  }
  std::vector<kiln::Ref<ParticlesController>> effects;
};

TEST_F(ParticleFramesTest, EveryParticleAndDrawKeepsItsPlace) {
  EffectsRandom::InitState(77);
  auto* early = kiln::GameObject::Create("early")->AddComponent<FrameScript>();
  // Animations that draw from the effects' stream between the effects' own draws.
  Built swinger = Make("swinger", {{EventKey::START, Kind(Settings("random_fly", 5, 50, 0))},
                                   {EventKey::IDLE, Kind(Settings("_pulsate", 1, 10, 0, false, true, {0.1f, 0.1f}))}},
                       {1, 1, 0});
  ParticlesController* bubbles = Effect(CustomParticleTypes::Bubble, Emitter({-2, 0, 0}));
  ParticlesController* smoke = Effect(CustomParticleTypes::Smoke, Emitter({0, -1, 0}));
  smoke->randomColor = true;
  kiln::Transform* snowEmitter = Emitter({2, 2, 0});
  ParticlesController* snow = Effect(CustomParticleTypes::Snow, snowEmitter);
  kiln::Transform* moved = snow->transform();
  moved->set_position({0.5f, -0.25f, 0});
  moved->set_eulerAngles({0, 0, 20});
  moved->set_localScale({1.5f, 0.75f, 1});
  ParticlesController* sparkles = Effect(CustomParticleTypes::Sparkle, Emitter({-1, 2, 0}));
  Make("flier", {{EventKey::START, Kind(Settings("random_fly", 4, 30, 0))}}, {-1, -1, 0});
  ParticlesController* fireworks = Effect(CustomParticleTypes::Fireworks, Emitter({0, 0, 0}), false);
  ParticlesController* stream = Effect(CustomParticleTypes::LiquidStream, swinger.go->transform());
  ParticlesController* rain = Effect(CustomParticleTypes::RainShower, Emitter({3, 3, 0}));
  rain->randomColor = true;
  ParticlesController* idle = Effect(CustomParticleTypes::Spray, Emitter({0, 3, 0}), false);
  auto* late = kiln::GameObject::Create("late")->AddComponent<FrameScript>();

  early->step = [&](int f) {
    if (f == 20) smoke->set_enabled(false);
    if (f == 40) smoke->set_enabled(true);
    if (f == 35) bubbles->direction = {0.5f, 1};
    if (f == 60) kiln::Destroy(rain->gameObject());
    if (f == 80) stream->gameObject()->SetActive(false);
    if (f == 90) stream->gameObject()->SetActive(true);
    if (f == 100) idle->Play();
  };
  late->step = [&](int f) {
    if (f == 30 || f == 95) fireworks->Play();  // after the effects' updates of the frame
    if (f == 45) bubbles->set_enabled(false);
    if (f == 55) bubbles->set_enabled(true);
    if (f == 50) kiln::Destroy(snowEmitter->gameObject());  // the snow loses its emitter
    if (f == 65) sparkles->isPlaying = false;
    if (f == 70) Effect(CustomParticleTypes::Bubble, Emitter({1, -2, 0}));  // starts next frame
    if (f == 110) idle->Stop();
  };

  // Digests after frames 25, 50 ... 150.
  const uint64_t expected[] = {14762673316745248964ull, 15411080362601094366ull, 17699484399289813704ull,
                               5831539198861386123ull,  14053440766291151402ull, 977640422911314602ull};
  std::vector<uint64_t> got;
  size_t most = 0;
  for (int f = 1; f <= 150; ++f) {
    Frames(1);
    size_t n = 0;
    uint64_t h = State(&n);
    most = std::max(most, n);
    if (f % 25 == 0) got.push_back(h);
  }
  EXPECT_GT(most, 40u);
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "after frame " << 25 * (i + 1);
  EXPECT_EQ(effects[6].get(), nullptr);  // the rain was destroyed
}

}  // namespace
}  // namespace Quorvik::test
