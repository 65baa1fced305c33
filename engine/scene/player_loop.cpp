#include "engine/scene/player_loop.h"

#include <algorithm>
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

struct LoopState {
  std::vector<Hook> hooks;
  int nextId = 1;
  bool initialised = false;
  bool quitRaised = false;
  double fixedAccumulator = 0;
  std::vector<int> appListeners;
};

LoopState& L() {
  static LoopState* s = new LoopState();
  return *s;
}

void RunHooks(PlayerLoop::Stage stage) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> hooks;
  for (const Hook& h : L().hooks)
    if (h.stage == stage) hooks.push_back(h);
  for (const Hook& h : hooks) {
    try {
      h.fn();
    } catch (const std::exception& e) {
      Debug::LogError("PlayerLoop: hook \"" + h.name + "\" threw: " + e.what());
    }
  }
}

}  // namespace

int PlayerLoop::AddHook(Stage stage, const std::string& name, std::function<void()> fn, int order) {
  int id = L().nextId++;
  auto& v = L().hooks;
  Hook h{id, stage, name, std::move(fn), order};
  auto it = std::upper_bound(v.begin(), v.end(), h, [](const Hook& a, const Hook& b) { return a.order < b.order; });
  v.insert(it, std::move(h));
  return id;
}

void PlayerLoop::RemoveHook(int id) {
  auto& v = L().hooks;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Hook& h) { return h.id == id; }), v.end());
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
  Init();
  Time::BeginFrame();
  World::SetScaledTime(Time::timeAsDouble());
  MainThread::Drain();
  Http::Poll();

  RunHooks(Stage::Input);

  // Fixed steps of scaled time, at most enough to catch up the maximum delta.
  LoopState& l = L();
  l.fixedAccumulator += Time::deltaTime();
  double step = Time::fixedDeltaTime();
  int maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime() / step + 0.5));
  int steps = 0;
  while (l.fixedAccumulator + 1e-9 >= step && steps < maxSteps) {
    l.fixedAccumulator -= step;
    ++steps;
    Time::BeginFixedStep();
    World::RunFixedUpdate();
    RunHooks(Stage::FixedStep);
    Time::EndFixedStep();
  }
  if (steps == maxSteps) l.fixedAccumulator = std::min(l.fixedAccumulator, step);

  World::RunUpdate();
  Scheduler::Tick(Scheduler::Stage::Update);
  World::RunLateUpdate();
  RunHooks(Stage::Render);
  Scheduler::Tick(Scheduler::Stage::EndOfFrame);
  World::ProcessDestroyQueue(Time::timeAsDouble());
  SceneManager::Process();
  RunHooks(Stage::EndOfFrame);
  World::ProcessDestroyQueue(Time::timeAsDouble());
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
