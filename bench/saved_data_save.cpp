// SavedData::Save on stores of 100, 1,000 and 10,000 keys: the time the main thread spends in
// the call against the time the worker spends writing, and the whole write against a plain
// nlohmann dump of the same pairs to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"

using namespace Quorvik;
using Clock = std::chrono::steady_clock;

namespace {

struct Totals {
  double main = 0, file = 0, prefs = 0, dump = 0;
  int saves = 0, dumps = 0;
};
std::map<int, Totals> totals;

std::string Folder() {
  static std::string folder =
      (std::filesystem::temp_directory_path() / ("quorvik_bench_saved_data_" + std::to_string(::getpid()))).string();
  return folder;
}

// A store of n keys shaped like the game's: counters, flags, a few JSON texts.
void FillStore(int n) {
  SavedData::ResetForTests();
  std::filesystem::remove_all(Folder());
  kiln::Application::SetPersistentDataPath(Folder() + "/data");
  kiln::PlayerPrefs::SetStorePath(Folder() + "/prefs/player_prefs.json");
  SavedData::Init();
  for (int i = 0; i < n; ++i) {
    std::string key = "Scene_id_" + std::to_string(i) + "_completed";
    if (i % 10 == 0)
      SavedData::SetJSON(key, "{\"scene\":\"Scene " + std::to_string(i) + "\",\"items\":[1,2,3],\"done\":true}");
    else
      SavedData::SetInt(key, i * 7);
  }
  SavedData::Save();
  SavedDataFiles::WaitForPendingSaves(60);
}

void BM_SavedDataSave(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  FillStore(n);
  Totals& t = totals[n];
  int round = 0;
  for (auto _ : state) {
    SavedData::SetInt("coins", ++round);  // a change, as before a real save
    auto start = Clock::now();
    SavedData::Save();
    double main = std::chrono::duration<double>(Clock::now() - start).count();
    SavedDataFiles::WaitForPendingSaves(60);
    state.SetIterationTime(main);
    t.main += main;
    t.file += SavedDataFiles::LastFileWriteSeconds();
    t.prefs += SavedDataFiles::LastPreferencesFlushSeconds();
    ++t.saves;
  }
  state.counters["worker_ms"] = 1000 * (t.file + t.prefs) / t.saves;
}

// The peer: the same pairs as an nlohmann document, dumped and written to a file.
void BM_PlainJsonDump(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  FillStore(n);
  const SavedDataPairs& pairs = *SavedData::Pairs();
  std::string path = Folder() + "/data/plain_dump.json";
  Totals& t = totals[n];
  for (auto _ : state) {
    auto start = Clock::now();
    nlohmann::ordered_json doc;
    nlohmann::ordered_json& list = doc["pairs"] = nlohmann::ordered_json::array();
    for (const auto& [k, v] : pairs) list.push_back({{"k", k}, {"v", v}});
    std::string text = doc.dump();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    t.dump += seconds;
    ++t.dumps;
  }
}

BENCHMARK(BM_SavedDataSave)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonDump)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  kiln::Debug::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SavedData::ResetForTests();
  std::filesystem::remove_all(Folder());

  for (const auto& [n, t] : totals) {
    if (!t.saves || !t.dumps) continue;
    double main = t.main / t.saves, file = t.file / t.saves, prefs = t.prefs / t.saves, dump = t.dump / t.dumps;
    std::printf("saved data, %d keys: main thread %.3f ms, worker %.3f ms (file %.3f ms, preferences %.3f ms), plain dump %.3f ms\n",
                n, main * 1e3, (file + prefs) * 1e3, file * 1e3, prefs * 1e3, dump * 1e3);
  }
  for (const auto& [n, t] : totals) {
    if (!t.saves) continue;
    double main = t.main / t.saves, worker = (t.file + t.prefs) / t.saves;
    std::printf("RATIO saved_data_save_main_vs_worker_%d %.4f goal <0.1\n", n, main / worker);
  }
  for (const auto& [n, t] : totals) {
    if (!t.saves || !t.dumps) continue;
    double write = (t.main + t.file) / t.saves, dump = t.dump / t.dumps;
    std::printf("RATIO saved_data_write_vs_plain_dump_%d %.4f goal <=2\n", n, write / dump);
  }
  return 0;
}
