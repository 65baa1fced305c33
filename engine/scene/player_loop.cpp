#include "engine/scene/player_loop.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/platform/web_request.h"
#include "engine/routine/scheduler.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"

namespace kiln {

namespace {

struct Hook {
  int id;
  PlayerLoop::Stage stage;
  std::string name;
  std::function<void()> fn;
  int order;
};

using HookList = std::vector<std::shared_ptr<const Hook>>;
constexpr int kStages = 4;

struct LoopState {
  // The hooks of each stage (null when it has none), made again when hooks are added or
  // removed; a running stage keeps the list it began with.
  std::shared_ptr<const HookList> byStage[kStages];
  unsigned hookStages = 0;  // bit 1 << stage: the stage has hooks
  double fixedAccumulator = 0;
  bool initialised = false;
  bool quitRaised = false;
  int nextId = 1;
  HookList hooks;  // every hook, by order then by adding
  std::vector<int> appListeners;
};

// Holds a value that is never destroyed (hooks may be removed by objects that outlive the static
// teardown order); made before any code runs, so that a frame reads it without a guard.
template <class T>
union Immortal {
  T value;
  constexpr Immortal() : value() {}
  ~Immortal() {}
};
constinit Immortal<LoopState> loopState;

[[gnu::always_inline]] inline LoopState& L() { return loopState.value; }

void SplitByStage(LoopState& l) {
  for (int st = 0; st < kStages; ++st) {
    auto list = std::make_shared<HookList>();
    for (const auto& h : l.hooks)
      if (static_cast<int>(h->stage) == st) list->push_back(h);
    l.byStage[st] = list->empty() ? nullptr : std::move(list);
  }
  l.hookStages = 0;
  for (int st = 0; st < kStages; ++st)
    if (l.byStage[st]) l.hookStages |= 1u << st;
}

constexpr unsigned Bit(PlayerLoop::Stage stage) { return 1u << static_cast<int>(stage); }

// Runs the hooks of a stage; a hook may add or remove hooks, and the stage runs the ones it had
// when it began. Out of line: most stages have none, and the frame stays a short run of checks.
[[gnu::noinline]] void RunStageHooks(LoopState& l, int stage) {
  std::shared_ptr<const HookList> hooks = l.byStage[stage];
  for (const auto& h : *hooks) {
    try {
      h->fn();
    } catch (const std::exception& e) {
      Debug::LogError("PlayerLoop: hook \"" + h->name + "\" threw: " + e.what());
    }
  }
}

inline void RunHooks(LoopState& l, PlayerLoop::Stage stage) {
  if (l.hookStages & Bit(stage)) RunStageHooks(l, static_cast<int>(stage));
}

// Runs the fixed steps due, at most enough to catch up the maximum delta; `steps` were already
// counted off the accumulator.
[[gnu::noinline]] void RunFixedSteps(LoopState& l, double step, int steps) {
  int maxSteps = 0;  // worked out when a second step is due (most frames take at most one)
  while (l.fixedAccumulator + 1e-9 >= step) {
    if (steps > 0) {
      if (maxSteps == 0) maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime() / step + 0.5));
      if (steps >= maxSteps) break;
    }
    l.fixedAccumulator -= step;
    ++steps;
    Time::BeginFixedStep();
    World::RunFixedUpdate();
    RunHooks(l, PlayerLoop::Stage::FixedStep);
    Time::EndFixedStep();
  }
  if (maxSteps > 0 && steps == maxSteps) l.fixedAccumulator = std::min(l.fixedAccumulator, step);
}

// The frame after the updates: routines, LateUpdate, render, end-of-frame routines, deferred
// destruction, scene loads.
[[gnu::noinline]] void FinishFrame(LoopState& l) {
  if (Scheduler::HasRoutines()) Scheduler::Tick(Scheduler::Stage::Update);
  World::RunLateUpdate();
  RunHooks(l, PlayerLoop::Stage::Render);
  if (Scheduler::HasRoutines()) Scheduler::Tick(Scheduler::Stage::EndOfFrame);
  World::ProcessDestroyQueue(Time::timeAsDouble());
  SceneManager::Process();
  RunHooks(l, PlayerLoop::Stage::EndOfFrame);
  World::ProcessDestroyQueue(Time::timeAsDouble());
}

}  // namespace

int PlayerLoop::AddHook(Stage stage, const std::string& name, std::function<void()> fn, int order) {
  int id = L().nextId++;
  auto& v = L().hooks;
  auto h = std::make_shared<const Hook>(Hook{id, stage, name, std::move(fn), order});
  auto it = std::upper_bound(v.begin(), v.end(), order, [](int o, const auto& x) { return o < x->order; });
  v.insert(it, std::move(h));
  SplitByStage(L());
  return id;
}

void PlayerLoop::RemoveHook(int id) {
  auto& v = L().hooks;
  auto end = std::remove_if(v.begin(), v.end(), [&](const auto& h) { return h->id == id; });
  if (end == v.end()) return;
  v.erase(end, v.end());
  SplitByStage(L());
}

void PlayerLoop::Init() {
  if (L().initialised) return;
  L().initialised = true;
  MainThread::SetMainThread();
  L().appListeners.push_back(Application::AddPauseListener([](bool p) { World::BroadcastApplicationPause(p); }));
  L().appListeners.push_back(Application::AddFocusListener([](bool f) { World::BroadcastApplicationFocus(f); }));
  L().appListeners.push_back(Application::AddQuitListener([] {
    if (L().quitRaised) return;
    L().quitRaised = true;
    World::BroadcastApplicationQuit();
  }));
}

void PlayerLoop::Quit() {
  Init();
  if (L().quitRaised) return;
  Application::Quit();
  if (!L().quitRaised) {
    L().quitRaised = true;
    World::BroadcastApplicationQuit();
  }
}

void PlayerLoop::Frame() {
  LoopState& l = L();
  if (!l.initialised) Init();
  double delta = Time::BeginFrame();  // the fixed steps count it without reading it back
  World::SetScaledTime(Time::timeAsDouble());
  MainThread::Drain();
  Http::Poll();

  RunHooks(l, Stage::Input);

  // Fixed steps of scaled time. While nothing takes the fixed stage, the first step due is only
  // counted off the accumulator, without a branch on whether it is due: which frames take a step
  // follows the ratio of frame to step, a pattern branches mispredict. Whether it is due and
  // whether a second one is due too are both tested on the accumulated time (the second implies
  // the first), so that the second test does not wait for the first one's result.
  double accumulated = l.fixedAccumulator + static_cast<float>(delta);
  double step = Time::fixedDeltaTime();
  if (__builtin_expect((l.hookStages & Bit(Stage::FixedStep)) || World::fixedStageHasWork(), 0)) {
    l.fixedAccumulator = accumulated;
    RunFixedSteps(l, step, 0);
  } else {
    double counted = accumulated - step;
    uint64_t due = -static_cast<uint64_t>(accumulated + 1e-9 >= step);  // all ones when due
    l.fixedAccumulator = std::bit_cast<double>((std::bit_cast<uint64_t>(counted) & due) |
                                               (std::bit_cast<uint64_t>(accumulated) & ~due));
    if (counted + 1e-9 >= step) RunFixedSteps(l, step, 1);
  }

  World::RunUpdate();
  // Nothing after the updates starts work of its own: when none is waiting now, the rest of the
  // frame only notes the time.
  if (Scheduler::HasRoutines() || World::frameEndHasWork() || SceneManager::hasQueuedLoads() ||
      (l.hookStages & (Bit(Stage::Render) | Bit(Stage::EndOfFrame)))) {
    FinishFrame(l);
  } else {
    World::SetScaledTime(Time::timeAsDouble());
  }
}

void PlayerLoop::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void PlayerLoop::ResetAll() {
  Scheduler::Reset();
  SceneManager::Reset();
  Prefabs::Clear();
  World::Reset();
  Time::Reset();
  L().fixedAccumulator = 0;
  L().quitRaised = false;
  // Wire the application events again at the next frame (tests may reset the application).
  for (int id : L().appListeners) Application::RemoveListener(id);
  L().appListeners.clear();
  L().initialised = false;
}

}  // namespace kiln
