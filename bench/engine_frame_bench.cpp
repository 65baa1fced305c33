// One engine frame of N objects with one updating component each (the whole player loop: time,
// queues, hooks, fixed steps, updates, routines, destruction), against two bare loops over the
// same components, in the same paired rounds: one of virtual Update calls (engine_frame_<n>) and
// one that calls Spinner::Update directly over a std::vector<Spinner*>, so the compiler can
// inline it (engine_frame_<n>_vs_direct). All sides must leave every component with the same
// angle. --sizes=100,1000,10000 sets N.
// The bare loop runs in this program, beside the components it calls. The engine calls a run of
// behaviours of one class (as here: every component is a Spinner) through a loop compiled with
// that class, so also from this program, and calls their Update without the vtable; behaviours
// between others of other classes go through a mixed-class loop of one of their classes, which
// makes the same virtual calls as the bare loop. On the machine this was tuned on, the same
// loop runs 10-25% slower from a shared library when the components it calls are here.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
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

// Paired rounds of ours against several peers: each round times `calls` calls of every side, in
// an order drawn at random; each peer's figure is the median of its per-round ratios.
std::vector<kiln::bench::PairedResult> RunAgainst(const std::function<void()>& ours,
                                                  const std::vector<std::function<void()>>& peers, int rounds,
                                                  int calls, uint32_t seed) {
  using Clock = std::chrono::steady_clock;
  auto timeSide = [&](const std::function<void()>& run) {
    double total = 0;
    for (int c = 0; c < calls; ++c) {
      auto t0 = Clock::now();
      run();
      benchmark::ClobberMemory();
      total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    return total / calls;
  };
  size_t sides = peers.size() + 1;
  auto side = [&](size_t i) -> const std::function<void()>& { return i == 0 ? ours : peers[i - 1]; };
  for (size_t i = 0; i < sides; ++i) timeSide(side(i));  // warm-up
  std::mt19937 order(seed);
  std::vector<size_t> turn(sides);
  std::vector<std::vector<double>> ratios(peers.size()), peerNs(peers.size());
  std::vector<double> oursNs;
  std::vector<double> ns(sides);
  for (int r = 0; r < rounds; ++r) {
    for (size_t i = 0; i < sides; ++i) turn[i] = i;
    std::shuffle(turn.begin(), turn.end(), order);
    for (size_t i : turn) ns[i] = timeSide(side(i));
    oursNs.push_back(ns[0]);
    for (size_t p = 0; p < peers.size(); ++p) {
      ratios[p].push_back(ns[p + 1] > 0 ? ns[0] / ns[p + 1] : 0);
      peerNs[p].push_back(ns[p + 1]);
    }
  }
  std::vector<kiln::bench::PairedResult> out;
  for (size_t p = 0; p < peers.size(); ++p)
    out.push_back({kiln::bench::Median(ratios[p]), kiln::bench::Median(oursNs), kiln::bench::Median(peerNs[p])});
  return out;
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
    // Same number of frames on every side: every angle has moved by the same amount.
    long engineFrames = 0, bareFrames = 0, directFrames = 0;
    auto engine = [&] { kiln::PlayerLoop::Frame(); ++engineFrames; };
    std::vector<float> bareAngle(all.size(), 0.0f);
    auto bare = [&] {
      kiln::Time::BeginFrame();
      for (kiln::Behaviour* b : behaviours) b->Update();
      ++bareFrames;
    };
    auto direct = [&] {
      kiln::Time::BeginFrame();
      for (Spinner* s : all) s->Spinner::Update();
      ++directFrames;
    };
    auto r = RunAgainst(engine, {bare, direct}, args.rounds, calls, args.seed);
    // The bare loops update the same components: each angle took 1.5 * dt per frame of any
    // side, added up in float as the updates did (a product drifts from the sum on long runs).
    float expected = 0;
    for (long f = 0; f < engineFrames + bareFrames + directFrames + 1; ++f) expected += 1.5f * kiln::Time::deltaTime();
    bool same = engineFrames == bareFrames && engineFrames == directFrames;
    for (Spinner* s : all) same &= std::fabs(s->angle - expected) <= 1e-3f * std::max(1.0f, expected);
    const char* mismatch = "components did not all take the same number of updates";
    ok &= kiln::bench::ReportPaired("engine_frame_" + Label(n), r[0], "<=1.3", same, mismatch);
    ok &= kiln::bench::ReportPaired("engine_frame_" + Label(n) + "_vs_direct", r[1], "<=1.3", same, mismatch);
    kiln::PlayerLoop::ResetAll();
  }
  return ok ? 0 : 1;
}
