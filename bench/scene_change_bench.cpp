// A scene change to the demo's largest scene (the play scene whose plain load takes longest,
// measured in this run): the covered change through the game manager (fade to cover, held load
// whose worker reads, parses and decodes, activation, fade out), measured frame by frame,
// against the same scene loaded at once with no fade, in paired rounds. Reports the frames the
// change costs and its longest single frame; the ratio compares that frame with the plain load.
// Both sides must end on the target scene.
#include <chrono>
#include <filesystem>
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

// Gives a scene file read on a worker time to finish between frames (not measured).
void WaitForRead() {
  auto op = Vellum::GameManager::s_currentSceneOperation;
  if (op && !op->isDone() && op->progress() > 0 && op->progress() < 0.9f)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool Settled(const std::string& name) {
  kiln::Scene* s = kiln::SceneManager::GetActiveScene();
  auto* gm = Vellum::GameManager::instance();
  auto* o = gm ? gm->fadeOverlay() : nullptr;
  return s && s->name == name && !Vellum::GameManager::s_isLoadingScene && !kiln::SceneManager::loading() &&
         (!o || (o->isIdle() && o->alpha() <= 0));
}

// The play scene to start from: any other than the target (build index 0 is the loading scene).
int StartIndex(int target) { return target == 1 ? 2 : 1; }

void StartOn(int index) {
  Fresh();
  kiln::SceneManager::LoadSceneNow(index);
  std::string name = kiln::SceneManager::GetActiveScene() ? kiln::SceneManager::GetActiveScene()->name : "";
  for (int i = 0; i < 200 && !Settled(name); ++i) kiln::PlayerLoop::Frame();
}

// The covered change: the longest frame in nanoseconds; frames counted into `frames`.
double CoveredChange(int target, const std::string& name, int& frames, bool& arrived) {
  StartOn(StartIndex(target));
  Vellum::GameManager::LoadScene(name);
  double worst = 0;
  int n = 0;
  for (; n < 600 && !Settled(name); ++n) {
    auto t0 = Clock::now();
    kiln::PlayerLoop::Frame();
    worst = std::max(worst, std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    WaitForRead();
  }
  frames = n;
  arrived = Settled(name);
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
  // The largest play scene: the longest plain load of three tries each.
  int target = -1;
  std::string name;
  double slowest = -1;
  for (int i = 1; i < kiln::SceneManager::sceneCountInBuildSettings(); ++i) {
    std::string path = kiln::SceneManager::GetScenePathByBuildIndex(i);
    std::string n = path.substr(path.find_last_of('/') + 1);
    n = n.substr(0, n.find_last_of('.'));
    std::vector<double> t;
    bool ok = false;
    for (int k = 0; k < 3; ++k) t.push_back(PlainLoad(i, n, ok));
    double m = kiln::bench::Median(t);
    std::printf("plain load of %-10s %8.1f us\n", n.c_str(), m / 1e3);
    if (m > slowest) {
      slowest = m;
      target = i;
      name = n;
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
                                      "a side did not end on the target scene");
  kiln::PlayerLoop::ResetAll();
  Quorvik::SavedDataFiles::WaitForPendingSaves(5);
  return ok ? 0 : 1;
}
