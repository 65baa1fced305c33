// A scene change to the demo's largest scene (the play scene whose plain load takes longest,
// measured in this run): the covered change through the game manager (fade to cover, held load
// whose worker reads, parses and decodes, activation, fade out), measured frame by frame,
// against the same scene loaded at once with no fade, in paired rounds. Reports the frames the
// change costs and its longest single frame; the ratio compares that frame with the plain load.
// Both sides must end on the target scene, and the change must have been covered (it starts
// from a scene whose template fades its changes).
//
// The frames run on the fixed clock, so that a change takes the same frames every round. On that
// clock a frame that finds the worker still busy waits for it; a windowed game (real clock,
// 60 frames a second) never does. So while the worker reads, the next frame starts one 60 Hz
// frame after the last one started, as in the game: the worker has the time it has there, and
// a worker slower than a frame still shows as a waiting frame.
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

#include "bench/paired.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"
#include "scene/template.h"

namespace {

using Clock = std::chrono::steady_clock;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  auto root = std::filesystem::temp_directory_path() / ("scene_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "data");
  kiln::Debug::SetEcho(false);
  kiln::Application::SetPersistentDataPath((root / "data").string());
  kiln::PlayerPrefs::SetStorePath((root / "prefs.json").string());
  Quorvik::SavedDataFiles::SetErrorReportServer("");
  Quorvik::SavedData::Init();
  kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
  kiln::Screen::SetSize(1024, 768);
  kiln::AudioSystem::UseNullDevice();
}

void Fresh() {
  kiln::PlayerLoop::ResetAll();
  Vellum::GameManager::ResetStatics();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  kiln::SceneManager::LoadBuildList();
}

// While the worker reads, the next frame starts one 60 Hz frame after `frameStart` (not measured).
void PaceWhileReading(Clock::time_point frameStart) {
  auto op = Vellum::GameManager::s_currentSceneOperation;
  if (op && !op->isDone() && op->progress() > 0 && op->progress() < 0.9f)
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
}

bool Settled(const std::string& name) {
  kiln::Scene* s = kiln::SceneManager::GetActiveScene();
  auto* gm = Vellum::GameManager::instance();
  auto* o = gm ? gm->fadeOverlay() : nullptr;
  return s && s->name == name && !Vellum::GameManager::s_isLoadingScene && !kiln::SceneManager::loading() &&
         (!o || (o->isIdle() && o->alpha() <= 0));
}

void StartOn(int index) {
  Fresh();
  kiln::SceneManager::LoadSceneNow(index);
  std::string name = kiln::SceneManager::GetActiveScene() ? kiln::SceneManager::GetActiveScene()->name : "";
  for (int i = 0; i < 200 && !Settled(name); ++i) kiln::PlayerLoop::Frame();
}

// The play scene to start from: the first other than the target (build index 0 is the loading
// scene) whose template covers its changes with the fade; 1 if none does.
int StartIndex(int target) {
  static std::map<int, int> chosen;
  if (auto it = chosen.find(target); it != chosen.end()) return it->second;
  int start = 1;
  for (int i = 1; i < kiln::SceneManager::sceneCountInBuildSettings(); ++i) {
    if (i == target) continue;
    StartOn(i);
    if (Vellum::Template::UseTransition()) {
      start = i;
      break;
    }
  }
  return chosen[target] = start;
}

// The covered change: the longest frame in nanoseconds; frames counted into `frames`.
// `arrived` is true when the change ended on the target scene and the overlay covered the
// screen in the frame before the scene changed.
double CoveredChange(int target, const std::string& name, int& frames, bool& arrived) {
  StartOn(StartIndex(target));
  Vellum::GameManager::LoadScene(name);
  double worst = 0;
  int n = 0;
  bool changed = false, covered = false;
  for (; n < 600 && !Settled(name); ++n) {
    auto* gm = Vellum::GameManager::instance();
    auto* o = gm ? gm->fadeOverlay() : nullptr;
    bool coveredBefore = o && o->alpha() >= 1;
    auto t0 = Clock::now();
    kiln::PlayerLoop::Frame();
    worst = std::max(worst, std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    kiln::Scene* s = kiln::SceneManager::GetActiveScene();
    if (s && s->name == name && !changed) {
      changed = true;
      covered = coveredBefore;
    }
    PaceWhileReading(t0);
  }
  frames = n;
  arrived = Settled(name) && covered;
  return worst;
}

// The plain load: the scene read, parsed, decoded and built at once, and its first frame.
double PlainLoad(int target, const std::string& name, bool& arrived) {
  StartOn(StartIndex(target));
  auto t0 = Clock::now();
  kiln::SceneManager::LoadSceneNow(target);
  kiln::PlayerLoop::Frame();
  double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  arrived = kiln::SceneManager::GetActiveScene() && kiln::SceneManager::GetActiveScene()->name == name;
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 15);
  Setup();
  Fresh();
  // The largest play scene: the longest median plain load of five tries each, the tries of all
  // scenes taken in turn so that a slow moment of the machine does not fall on one scene alone.
  int count = kiln::SceneManager::sceneCountInBuildSettings();
  std::vector<std::string> names(count);
  std::vector<std::vector<double>> tries(count);
  for (int i = 1; i < count; ++i) names[i] = kiln::SceneManager::GetSceneNameByBuildIndex(i);
  for (int k = 0; k < 5; ++k)
    for (int i = 1; i < count; ++i) {
      bool ok = false;
      tries[i].push_back(PlainLoad(i, names[i], ok));
    }
  int target = -1;
  std::string name;
  double slowest = -1;
  for (int i = 1; i < count; ++i) {
    double m = kiln::bench::Median(tries[i]);
    std::printf("plain load of %-14s %8.1f us\n", names[i].c_str(), m / 1e3);
    if (m > slowest) {
      slowest = m;
      target = i;
      name = names[i];
    }
  }
  std::printf("largest scene: %s\n", name.c_str());
  int frames = 0, framesSum = 0, runs = 0;
  bool allArrived = true;
  auto r = kiln::bench::RunPairedMeasured(
      [&] {
        bool arrived = false;
        double ns = CoveredChange(target, name, frames, arrived);
        framesSum += frames;
        ++runs;
        allArrived &= arrived;
        return ns;
      },
      [&] {
        bool arrived = false;
        double ns = PlainLoad(target, name, arrived);
        allArrived &= arrived;
        return ns;
      },
      args.rounds, args.seed);
  std::printf("covered change of %s: %.1f frames on average\n", name.c_str(), runs ? double(framesSum) / runs : 0.0);
  bool ok = kiln::bench::ReportPaired("scene_change_longest_frame_vs_plain_load", r, "<=0.5", allArrived && target > 0,
                                      "a side did not end on the target scene, or the change was not covered");
  kiln::PlayerLoop::ResetAll();
  Quorvik::SavedDataFiles::WaitForPendingSaves(5);
  return ok ? 0 : 1;
}
