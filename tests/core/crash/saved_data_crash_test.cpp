// Kills a writing store with SIGKILL at random moments and checks after every kill that a fresh
// store reads back a complete state holding every key whose save had finished.
//
// The parent test starts this same program as the child (the disabled ChildWriter test, chosen
// by filter). The child reports each finished save on a pipe: "done <index>" once the write of
// the save holding key <index> has completed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/player_prefs.h"

extern char** environ;

using namespace Quorvik;

namespace {

constexpr int KILLS = 220;
constexpr int STORE_CAP = 1000;  // keys; then the store starts over, so saves stay quick
constexpr double TIME_BUDGET_SECONDS = 100;

std::string Key(int i) { return "key_" + std::to_string(i); }
// Values that need escaping, so the writer's escaping is under test as well.
std::string Value(int i) {
  return "v" + std::to_string(i) + " \"quoted\" back\\slash\nline {\"json\":" + std::to_string(i) + "} \xC3\xA9\xF0\x9F\x98\x80";
}

void UseFolder(const std::string& folder) {
  kiln::Application::SetPersistentDataPath(folder + "/data");
  kiln::PlayerPrefs::SetStorePath(folder + "/prefs/player_prefs.json");
}

void WriteLine(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = ::write(fd, text.data(), text.size());
  (void)ignored;
}

struct Child {
  pid_t pid = -1;
  int fd = -1;  // read end of the report pipe
  std::string buffer;
  int ready = -1;      // first index the child writes, once it has started
  int last_done = -1;  // highest index whose save finished

  // Takes the lines that have arrived; waits at most timeout_ms for the first of them.
  void Read(int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, timeout_ms) > 0) {
      char chunk[4096];
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      timeout_ms = 0;
    }
    size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      if (line.rfind("ready ", 0) == 0) ready = std::stoi(line.substr(6));
      if (line.rfind("done ", 0) == 0) last_done = std::max(last_done, std::stoi(line.substr(5)));
    }
  }
};

Child Spawn(const std::string& folder) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) std::abort();
  ::fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env_strings = {"QUORVIK_CRASH_FOLDER=" + folder,
                                          "QUORVIK_CRASH_FD=" + std::to_string(pipe_fds[1])};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=SavedDataCrash.DISABLED_ChildWriter";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
  Child child;
  if (::posix_spawn(&child.pid, exe.c_str(), nullptr, nullptr, argv, env.data()) != 0) std::abort();
  ::close(pipe_fds[1]);
  child.fd = pipe_fds[0];
  return child;
}

}  // namespace

// The child: opens the store, then adds keys forever, one or two saves at a time.
TEST(SavedDataCrash, DISABLED_ChildWriter) {
  const char* folder = std::getenv("QUORVIK_CRASH_FOLDER");
  const char* fd_text = std::getenv("QUORVIK_CRASH_FD");
  ASSERT_TRUE(folder && fd_text);
  int fd = std::atoi(fd_text);
  kiln::Debug::SetEcho(false);
  UseFolder(folder);
  SavedData::Init();
  int next = SavedData::GetInt("count", 0);
  WriteLine(fd, "ready " + std::to_string(next));
  for (int i = next;; ++i) {
    SavedData::SetString(Key(i), Value(i));
    SavedData::SetInt("count", i + 1);
    SavedData::Save();
    if (i % 3 == 0) {  // now and then a second save queued behind the first
      ++i;
      SavedData::SetString(Key(i), Value(i));
      SavedData::SetInt("count", i + 1);
      SavedData::Save();
    }
    SavedDataFiles::WaitForPendingSaves(30);
    WriteLine(fd, "done " + std::to_string(i));
  }
}

TEST(SavedDataCrash, KillAtRandomMomentsAndReadBackEveryFinishedSave) {
  std::string folder = kiln::test::NewTempFolder("quorvik_crash");
  unsigned seed = std::random_device{}();
  if (const char* s = std::getenv("QUORVIK_CRASH_SEED")) seed = static_cast<unsigned>(std::stoul(s));
  std::printf("seed %u (set QUORVIK_CRASH_SEED to repeat)\n", seed);
  std::mt19937 random(seed);
  kiln::Debug::SetEcho(false);
  int failed_reads = 0;
  int hook = kiln::Debug::AddLogHook([&](kiln::LogType, const std::string& line) {
    if (line.find("Failed To read") != std::string::npos || line.find("IsJsonFileValid") != std::string::npos) ++failed_reads;
  });

  auto start = std::chrono::steady_clock::now();
  int kills = 0, states = 0, restarts = 0, max_keys = 0, cuts = 0;
  int completed = -1;  // every key up to here had its save finish before some kill
  while (kills < KILLS) {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_LT(elapsed, TIME_BUDGET_SECONDS) << "only " << kills << " kills in the time budget";

    Child child = Spawn(folder);
    // Most kills land while the child is writing; one in five may land during its start-up.
    bool early = random() % 5 == 0;
    if (!early) {
      auto ready_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (child.ready < 0 && std::chrono::steady_clock::now() < ready_deadline) child.Read(50);
      ASSERT_GE(child.ready, 0) << "the child did not start";
    }
    auto kill_at = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % (early ? 40000 : 80000));
    while (std::chrono::steady_clock::now() < kill_at) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kill_at - std::chrono::steady_clock::now());
      child.Read(static_cast<int>(std::max<int64_t>(0, left.count())));
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    child.Read(0);  // reports written before the kill are still in the pipe
    ::close(child.fd);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
    ++kills;
    // The child's own start read the store too: it must have found every finished save.
    if (child.ready >= 0) {
      ASSERT_GE(child.ready, completed + 1) << "the child started before a finished save";
    }
    // Scratch files left behind, or a temp file beside main and backup, show that the kill cut
    // a write short.
    bool cut = std::filesystem::exists(folder + "/data/saved_data_temp.json") &&
               std::filesystem::exists(folder + "/data/saved_data_backup.json");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/data", ec)) {
      std::string name = entry.path().filename().string();
      if (name.find(".tmp.") != std::string::npos || name.ends_with(".link")) cut = true;
    }
    cuts += cut;
    completed = std::max(completed, child.last_done);

    // The store file is complete in itself: every key below its count, and no damaged value.
    {
      SavedDataPairs file = SavedDataFiles::GetSavedData(folder + "/data").ToDictionary();
      int file_count = 0;
      if (const std::string* c = file.Find("count")) file_count = std::stoi(*c);
      for (int i = 0; i < file_count; ++i) {
        const std::string* v = file.Find(Key(i));
        ASSERT_TRUE(v && *v == Value(i)) << "key " << i << " of " << file_count << " is missing or wrong in the file (kill "
                                         << kills << ")";
      }
      // Keys beyond the count come from the mirror, taken back in by a start-up after a kill.
      for (const auto& [k, v] : file) {
        if (k.rfind("key_", 0) == 0) {
          ASSERT_EQ(v, Value(std::stoi(k.substr(4)))) << k << " (kill " << kills << ")";
        }
      }
    }

    // A fresh store, as the next run of the game would open it.
    SavedData::ResetForTests();
    UseFolder(folder);
    SavedData::Init();
    // Through the store (map, then the mirror, which a save may have flushed ahead of its
    // file): every key whose save finished reads back.
    int count = SavedData::GetInt("count", 0);
    ASSERT_GE(count, completed + 1) << "a finished save was lost (kill " << kills << ")";
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(SavedData::GetString(Key(i), "<missing>"), Value(i)) << "key " << i << " of " << count << " (kill " << kills << ")";
    ASSERT_EQ(failed_reads, 0) << "a store file was found incomplete (kill " << kills << ")";
    ++states;
    max_keys = std::max(max_keys, count);
    ASSERT_TRUE(SavedDataFiles::WaitForPendingSaves(30));

    if (count >= STORE_CAP) {  // start over with an empty store
      SavedData::ResetForTests();
      std::filesystem::remove_all(folder);
      completed = -1;
      ++restarts;
    }
  }
  kiln::Debug::RemoveLogHook(hook);
  SavedData::ResetForTests();
  std::filesystem::remove_all(folder);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kills %d (%d of them cut a file write short), states checked %d, largest store %d keys, fresh stores %d, "
              "%.1f s\n",
              kills, cuts, states, max_keys, restarts + 1, elapsed);
  EXPECT_GE(kills, 200);
  EXPECT_EQ(states, kills);
}
