// SavedData::Save at 100, 1,000 and 10,000 keys, in paired rounds (ours and the peer one after
// the other, the order alternating; the median of the per-round ratios):
// - the main thread's share of a save against a bare copy of the same pairs;
// - the worker's write against a bare crash-safe write of the same bytes. A save puts two files
//   on disk: the store file (saved_data.json, through its temp and backup files) and the
//   preferences file that mirrors every key (player_prefs.json, with its backup), each in its own
//   folder. The peer writes the bytes of both files as ours left them, each through a temp file,
//   flush, rename and folder flush, at its best (both flushes started before either is waited
//   for), and every byte of both is checked to be the same as ours.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"

using namespace Quorvik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ROUNDS = 40;

std::string Folder() {
  static std::string folder =
      (std::filesystem::temp_directory_path() / ("quorvik_bench_saved_data_" + std::to_string(::getpid()))).string();
  return folder;
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A store of n keys shaped like the game's: counters, flags, a few JSON texts.
void FillStore(int n) {
  SavedData::ResetForTests();
  std::filesystem::remove_all(Folder());
  kiln::Application::SetPersistentDataPath(Folder() + "/data");
  kiln::PlayerPrefs::SetStorePath(Folder() + "/prefs/player_prefs.json");
  SavedDataFiles::SetErrorReportServer("");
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

// One file of a save as it lies on disk after ours: the folder, the name, the bytes.
struct WrittenFile {
  std::string folder, name, bytes;
};

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The peer of the worker: the same files' bytes written so that a crash leaves each file old or
// new, at its best for several files: every temp file written and its flush started before any
// is waited for, then each flushed, renamed over its bare twin, and each folder flushed once.
double DurableWrite(const std::vector<WrittenFile>& files) {
  auto start = Clock::now();
  std::vector<int> fds;
  for (const WrittenFile& f : files) {
    int fd = ::open((f.folder + "/bare_" + f.name + ".tmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && WriteAll(fd, f.bytes)) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    fds.push_back(fd);
  }
  for (int fd : fds) {
    ::fsync(fd);
    ::close(fd);
  }
  std::vector<std::string> folders;
  for (const WrittenFile& f : files) {
    ::rename((f.folder + "/bare_" + f.name + ".tmp").c_str(), (f.folder + "/bare_" + f.name).c_str());
    if (std::find(folders.begin(), folders.end(), f.folder) == folders.end()) folders.push_back(f.folder);
  }
  for (const std::string& folder : folders) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
  }
  return Since(start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Result {
  double main_ratio = 0, worker_ratio = 0;
  double main_ms = 0, copy_ms = 0, worker_ms = 0, durable_ms = 0;
  bool same_bytes = true;
};

Result Measure(int n) {
  FillStore(n);
  std::vector<double> main_ratios, worker_ratios, mains, copies, workers, durables;
  for (int round = 0; round < ROUNDS; ++round) {
    SavedData::SetInt("coins", round);  // a change, as before a real save
    auto ours = [&] {
      auto start = Clock::now();
      SavedData::Save();
      double main = Since(start);
      SavedDataFiles::WaitForPendingSaves(60);
      return std::pair(main, SavedDataFiles::LastWriteSeconds());
    };
    auto copy = [&] {
      auto start = Clock::now();
      std::vector<SavedDataPairs::Pair> pairs = SavedData::Pairs()->entries();
      benchmark::DoNotOptimize(pairs.data());
      return Since(start);
    };
    double main, worker, bare_copy;
    if (round % 2) {
      bare_copy = copy();
      std::tie(main, worker) = ours();
    } else {
      std::tie(main, worker) = ours();
      bare_copy = copy();
    }
    // Everything the worker wrote: the store file and the preferences file it flushed.
    std::vector<WrittenFile> written = {{Folder() + "/data", SavedData::SAVED_DATA_FILE, ""},
                                        {Folder() + "/prefs", "player_prefs.json", ""}};
    for (WrittenFile& f : written) kiln::ReadFile(f.folder + "/" + f.name, f.bytes);
    double durable = DurableWrite(written);
    for (const WrittenFile& f : written) {
      std::string bare;
      if (f.bytes.empty() || !kiln::ReadFile(f.folder + "/bare_" + f.name, bare) || bare != f.bytes)
        return Result{.same_bytes = false};
    }
    main_ratios.push_back(main / bare_copy);
    worker_ratios.push_back(worker / durable);
    mains.push_back(main);
    copies.push_back(bare_copy);
    workers.push_back(worker);
    durables.push_back(durable);
  }
  return Result{Median(main_ratios), Median(worker_ratios), Median(mains) * 1e3, Median(copies) * 1e3,
                Median(workers) * 1e3, Median(durables) * 1e3, true};
}

}  // namespace

int main(int argc, char** argv) {
  kiln::Debug::SetEcho(false);
  std::vector<int> sizes = {100, 1000, 10000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  }
  std::vector<std::pair<int, Result>> results;
  for (int n : sizes) results.emplace_back(n, Measure(n));
  SavedData::ResetForTests();
  std::filesystem::remove_all(Folder());
  for (const auto& [n, r] : results) {
    std::printf("saved data, %d keys: main thread %.3f ms (bare copy %.3f ms), worker %.3f ms (bare durable write %.3f ms)%s\n",
                n, r.main_ms, r.copy_ms, r.worker_ms, r.durable_ms, r.same_bytes ? "" : ", BYTES DIFFER");
  }
  for (const auto& [n, r] : results) {
    if (n != 10000) continue;  // judged at 10,000 keys
    std::printf("RATIO saved_data_main_vs_copy_%d %.3f goal <=1.5\n", n, r.same_bytes ? r.main_ratio : 1e9);
    std::printf("RATIO saved_data_worker_vs_durable_write_%d %.3f goal <=2\n", n, r.same_bytes ? r.worker_ratio : 1e9);
  }
  return 0;
}
