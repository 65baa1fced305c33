// One engine frame of 10,000 objects with one updating component each, against a bare loop of
// virtual calls over the same components.
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace {

constexpr int kObjects = 10000;

class Spinner : public kiln::MonoBehaviour {
  KILN_COMPONENT(Spinner, kiln::MonoBehaviour)

 public:
  float angle = 0;
  void Update() override { angle += 1.5f * kiln::Time::deltaTime(); }
};
KILN_COMPONENT_IMPL(Spinner)

std::vector<Spinner*> Build() {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  std::vector<Spinner*> all;
  all.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) all.push_back(kiln::GameObject::Create("o")->AddComponent<Spinner>());
  kiln::PlayerLoop::Frame();  // every Start runs here
  return all;
}

void EngineFrame(benchmark::State& state) {
  Build();
  for (auto _ : state) kiln::PlayerLoop::Frame();
  kiln::PlayerLoop::ResetAll();
}

void BareLoop(benchmark::State& state) {
  std::vector<Spinner*> all = Build();
  std::vector<kiln::Behaviour*> behaviours(all.begin(), all.end());
  for (auto _ : state) {
    kiln::Time::BeginFrame();
    for (kiln::Behaviour* b : behaviours) b->Update();
    benchmark::ClobberMemory();
  }
  kiln::PlayerLoop::ResetAll();
}

BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kiln::bench::RunAndReport(argc, argv, {{"engine_frame_10k", "EngineFrame", "BareLoop", "<=2"}});
}
