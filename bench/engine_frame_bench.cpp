// One engine frame of N objects with one updating component each (the whole player loop: time,
// queues, hooks, fixed steps, updates, routines, destruction), against a bare loop of virtual
// Update calls over the same components, in paired rounds. Both sides must leave every
// component with the same angle. --sizes=100,1000,10000 sets N.
// The bare loop runs in this program, beside the components it calls. The engine calls a run of
// behaviours of one class (as here: every component is a Spinner) through a loop compiled with
// that class, so also from this program, and calls their Update without the vtable; behaviours
// between others of other classes go through a mixed-class loop of one of their classes, which
// makes the same virtual calls as the bare loop. On the machine this was tuned on, the same
// loop runs 10-25% slower from a shared library when the components it calls are here.
#include <cmath>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace {

class Spinner : public kiln::MonoBehaviour {
  KILN_COMPONENT(Spinner, kiln::MonoBehaviour)

 public:
  float angle = 0;
  void Update() override { angle += 1.5f * kiln::Time::deltaTime(); }
};
KILN_COMPONENT_IMPL(Spinner)

std::vector<Spinner*> Build(int n) {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  std::vector<Spinner*> all;
  all.reserve(n);
  for (int i = 0; i < n; ++i) all.push_back(kiln::GameObject::Create("o")->AddComponent<Spinner>());
  kiln::PlayerLoop::Frame();  // every Start runs here
  return all;
}

std::string Label(int n) { return n >= 1000 && n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 21, {100, 1000, 10000});
  bool ok = true;
  for (int n : args.sizes) {
    std::vector<Spinner*> all = Build(n);
    std::vector<kiln::Behaviour*> behaviours(all.begin(), all.end());
    int calls = std::max(20, 2000000 / n / 10);
    // Same number of frames on both sides: every angle has moved by the same amount.
    long engineFrames = 0, bareFrames = 0;
    auto engine = [&] { kiln::PlayerLoop::Frame(); ++engineFrames; };
    std::vector<float> bareAngle(all.size(), 0.0f);
    auto bare = [&] {
      kiln::Time::BeginFrame();
      for (kiln::Behaviour* b : behaviours) b->Update();
      ++bareFrames;
    };
    auto r = kiln::bench::RunPaired({engine}, {bare}, args.rounds, calls, args.seed);
    // The bare loop updates the same components: each angle took 1.5 * dt per frame of either
    // side, added up in float as the updates did (a product drifts from the sum on long runs).
    float expected = 0;
    for (long f = 0; f < engineFrames + bareFrames + 1; ++f) expected += 1.5f * kiln::Time::deltaTime();
    bool same = engineFrames == bareFrames;
    for (Spinner* s : all) same &= std::fabs(s->angle - expected) <= 1e-3f * std::max(1.0f, expected);
    ok &= kiln::bench::ReportPaired("engine_frame_" + Label(n), r, "<=1.3", same,
                                    "components did not all take the same number of updates");
    kiln::PlayerLoop::ResetAll();
  }
  return ok ? 0 : 1;
}
