// SavedData::Save at 100, 1,000 and 10,000 keys (--sizes), in paired rounds (--rounds; ours and
// the peer one after the other, in an order drawn each round; the median of the per-round
// ratios), judged at 10,000 keys:
// - the main thread's share of a save (the player values refreshed, the text of the changed
//   pairs made, the write queued) against a bare copy of the same pairs;
// - the worker's write against a bare crash-safe write of the same bytes. A save puts two files
//   on disk: the store file (saved_data.json, through its temp and backup files) and the
//   preferences file that mirrors every key (player_prefs.json, with its backup), each in its own
//   folder. The peer writes the bytes of both files as ours last left them, each through a temp
//   file, flush, rename and folder flush, at its best (both flushes started before either is
//   waited for), and every byte of both is checked to be the same as ours.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/paired.h"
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

struct Result {
  kiln::bench::PairedResult main, worker;  // ours against the bare copy, against the durable write
  bool same_bytes = true;
};

// Everything the worker wrote, as it lies on disk: the store file and the preferences file.
std::vector<WrittenFile> WrittenFiles() {
  std::vector<WrittenFile> files = {{Folder() + "/data", SavedData::SAVED_DATA_FILE, ""},
                                    {Folder() + "/prefs", "player_prefs.json", ""}};
  for (WrittenFile& f : files) kiln::ReadFile(f.folder + "/" + f.name, f.bytes);
  return files;
}

bool SameBytes(const std::vector<WrittenFile>& files) {
  for (const WrittenFile& f : files) {
    std::string bare;
    if (f.bytes.empty() || !kiln::ReadFile(f.folder + "/bare_" + f.name, bare) || bare != f.bytes) return false;
  }
  return true;
}

Result Measure(int n, int rounds, uint32_t seed) {
  FillStore(n);
  std::mt19937 order(seed + static_cast<uint32_t>(n));
  std::vector<double> main_ratios, worker_ratios, mains, copies, workers, durables;
  bool same_bytes = true;
  for (int round = 0; round < rounds; ++round) {
    SavedData::SetInt("coins", round);  // a change, as before a real save
    double main = 0, worker = 0, bare_copy = 0, durable = 0;
    auto ours = [&] {
      auto start = Clock::now();
      SavedData::Save();
      main = Since(start);
      SavedDataFiles::WaitForPendingSaves(60);
      worker = SavedDataFiles::LastWriteSeconds();
    };
    auto copy = [&] {
      auto start = Clock::now();
      std::vector<SavedDataPairs::Pair> pairs = SavedData::Pairs()->entries();
      benchmark::DoNotOptimize(pairs.data());
      bare_copy = Since(start);
    };
    // The peer writes the files as ours last left them, before or after ours' next save.
    auto peer = [&] {
      std::vector<WrittenFile> files = WrittenFiles();
      durable = DurableWrite(files);
      same_bytes = SameBytes(files) && same_bytes;
    };
    if (order() & 1) {
      ours();
      copy();
      peer();
    } else {
      peer();
      copy();
      ours();
    }
    main_ratios.push_back(main / bare_copy);
    worker_ratios.push_back(worker / durable);
    mains.push_back(main * 1e9);
    copies.push_back(bare_copy * 1e9);
    workers.push_back(worker * 1e9);
    durables.push_back(durable * 1e9);
  }
  using kiln::bench::Median;
  return Result{{Median(main_ratios), Median(mains), Median(copies)},
                {Median(worker_ratios), Median(workers), Median(durables)},
                same_bytes};
}

}  // namespace

int main(int argc, char** argv) {
  kiln::Debug::SetEcho(false);
  kiln::bench::PairedArgs args = kiln::bench::ParsePairedArgs(argc, argv, 40, {100, 1000, 10000});
  std::vector<std::pair<int, Result>> results;
  for (int n : args.sizes) results.emplace_back(n, Measure(n, args.rounds, args.seed));
  SavedData::ResetForTests();
  std::filesystem::remove_all(Folder());
  bool ok = true;
  for (const auto& [n, r] : results) {
    std::string size = std::to_string(n);
    const char* mismatch = "the bare write's files differ from the files ours wrote";
    if (n == 10000) {  // judged at 10,000 keys
      ok = kiln::bench::ReportPaired("saved_data_main_vs_copy_" + size, r.main, "<=1.5") && ok;
      ok = kiln::bench::ReportPaired("saved_data_worker_vs_durable_write_" + size, r.worker, "<=2", r.same_bytes,
                                     mismatch) && ok;
      continue;
    }
    std::printf("saved data, %d keys: main thread %.1f us (bare copy %.1f us, ratio %.3f), worker %.1f us (bare durable "
                "write %.1f us, ratio %.3f)\n",
                n, r.main.oursNs / 1e3, r.main.peerNs / 1e3, r.main.ratio, r.worker.oursNs / 1e3, r.worker.peerNs / 1e3,
                r.worker.ratio);
    if (!r.same_bytes) std::printf("MISMATCH saved data, %d keys: %s\n", n, mismatch);
    ok = r.same_bytes && ok;
  }
  return ok ? 0 : 1;
}
