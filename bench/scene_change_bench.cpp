// A scene change of the demo's largest scene (the meadow): the covered change through the game
// manager (fade to cover, held load, activation, fade out), measured frame by frame, against
// the same scene loaded at once with no fade. Reports the frames the change costs and its
// longest single frame; the ratio compares that frame with the bare load.
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "bench/ratio.h"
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

void BM_SceneChangeWithFade(benchmark::State& state) {
  Setup();
  double frames = 0, longest = 0, runs = 0;
  for (auto _ : state) {
    Fresh();
    kiln::SceneManager::LoadSceneNow(1);
    for (int i = 0; i < 200 && !Settled("garden"); ++i) kiln::PlayerLoop::Frame();
    Vellum::GameManager::LoadScene("meadow");
    double worst = 0;
    int n = 0;
    for (; n < 600 && !Settled("meadow"); ++n) {
      auto t0 = Clock::now();
      kiln::PlayerLoop::Frame();
      worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
      WaitForRead();
    }
    state.SetIterationTime(worst);
    frames += n;
    longest += worst;
    ++runs;
  }
  state.counters["frames"] = frames / runs;
  state.counters["longest_ms"] = longest / runs * 1e3;
}
BENCHMARK(BM_SceneChangeWithFade)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SceneLoadNoFade(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    Fresh();
    kiln::SceneManager::LoadSceneNow(1);
    kiln::PlayerLoop::Frame();
    auto t0 = Clock::now();
    kiln::SceneManager::LoadSceneNow(3);
    kiln::PlayerLoop::Frame();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["frames"] = 1;
}
BENCHMARK(BM_SceneLoadNoFade)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  int rc = kiln::bench::RunAndReport(
      argc, argv, {{"scene_change_longest_frame_vs_plain_load", "BM_SceneChangeWithFade/iterations:20/manual_time",
                    "BM_SceneLoadNoFade/iterations:20/manual_time", "<=1.5"}});
  kiln::PlayerLoop::ResetAll();
  Quorvik::SavedDataFiles::WaitForPendingSaves(5);
  return rc;
}
