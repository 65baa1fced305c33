// Kills a writing store with SIGKILL at random moments and checks after every kill that a fresh
// store reads back a complete state holding every key whose save had finished, no key that was
// deleted and nothing from before a finished Clear.
//
// The parent test starts this same program as the child (the disabled ChildWriter test, chosen
// by filter). The child reports on a pipe: "done <index>" once the write of the save holding
// step <index> has completed, "clear <index>" before it clears the store at that step.
//
// QUORVIK_CRASH_KILLS sets the number of kills (default 220; the long run takes 1000 or more:
//   QUORVIK_CRASH_KILLS=1000 build/test/tests/core/crash/core_crash_tests).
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

constexpr int DEFAULT_KILLS = 220;
constexpr int STORE_CAP = 1000;  // keys; then the store starts over, so saves stay quick
constexpr double SECONDS_PER_KILL = 0.45;  // time budget

int Kills() {
  const char* text = std::getenv("QUORVIK_CRASH_KILLS");
  int kills = text ? std::atoi(text) : DEFAULT_KILLS;
  return kills > 0 ? kills : DEFAULT_KILLS;
}

// The child's steps: step i sets key i; every fifth step also deletes the key of two steps
// before; every 40th step clears the store instead (the tester tools' restore of a snapshot),
// after which the keys start again at "base".
bool DeletesAt(int step) { return step % 5 == 4; }
bool ClearsAt(int step) { return step % 40 == 39; }
int DeletedBy(int step) { return step - 2; }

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
  int last_clear = -1;  // highest index at which a Clear began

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
      if (line.rfind("clear ", 0) == 0) last_clear = std::max(last_clear, std::stoi(line.substr(6)));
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

// The state a store may hold after a kill: every step below "count" done in full, the step at
// "count" perhaps in part (its key set, its delete done, before the count was raised), and
// nothing from before "base". "" when the store holds such a state.
std::string CheckState(const SavedDataPairs& store) {
  auto number = [&](const char* key) {
    const std::string* v = store.Find(key);
    return v ? std::stoi(*v) : 0;
  };
  const int count = number("count"), base = number("base");
  auto deleted = [&](int j) {  // by a step that is done in full
    int by = j + 2;
    return DeletesAt(by) && by < count;
  };
  for (int j = base; j < count; ++j) {
    if (ClearsAt(j)) continue;
    const std::string* v = store.Find(Key(j));
    bool may_be_gone = DeletesAt(j + 2) && j + 2 == count;  // the step in part may have deleted it
    if (deleted(j)) {
      if (v) return "deleted key " + std::to_string(j) + " came back (count " + std::to_string(count) + ")";
    } else if (!v) {
      if (!may_be_gone) return "key " + std::to_string(j) + " of " + std::to_string(count) + " is missing";
    } else if (*v != Value(j)) {
      return "key " + std::to_string(j) + " holds a wrong value";
    }
  }
  for (const auto& [k, v] : store) {
    if (k.rfind("key_", 0) != 0) continue;
    int j = std::stoi(k.substr(4));
    if (j < base) return "key " + std::to_string(j) + " from before a Clear came back (base " + std::to_string(base) + ")";
    if (j > count) return "key " + std::to_string(j) + " beyond the count " + std::to_string(count);
    if (v != Value(j)) return "key " + std::to_string(j) + " holds a wrong value";
  }
  return "";
}

SavedDataPairs StoreAsRead() {
  SavedDataPairs out;
  for (const auto& [k, v] : *SavedData::Pairs()) out.Set(k, v);
  return out;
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
  auto step = [](int i) {
    SavedData::SetString(Key(i), Value(i));
    if (DeletesAt(i)) SavedData::DeleteKey(Key(DeletedBy(i)));
    SavedData::SetInt("count", i + 1);
    SavedData::Save();
  };
  for (int i = next;; ++i) {
    if (ClearsAt(i)) {
      WriteLine(fd, "clear " + std::to_string(i));
      SavedData::Clear();
      SavedData::Init();
      SavedData::SetInt("base", i + 1);
      SavedData::SetInt("count", i + 1);
      SavedData::Save();
    } else {
      step(i);
      if (i % 3 == 0 && !ClearsAt(i + 1)) step(++i);  // now and then a second save queued behind the first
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
  std::string failed_read;
  int hook = kiln::Debug::AddLogHook([&](kiln::LogType, const std::string& line) {
    if (line.find("Failed To read") != std::string::npos || line.find("IsJsonFileValid") != std::string::npos) {
      ++failed_reads;
      failed_read = line;
    }
  });

  auto start = std::chrono::steady_clock::now();
  int kills = 0, states = 0, restarts = 0, max_keys = 0, cuts = 0;
  int completed = -1;  // every key up to here had its save finish before some kill
  const int kill_goal = Kills();
  const double time_budget = std::max(100.0, kill_goal * SECONDS_PER_KILL);
  int clears_seen = 0;
  while (kills < kill_goal) {
    // A loaded machine starts the children slowly: the budget ends the run early rather than
    // failing it, and a floor below checks that enough kills were still made.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= time_budget) break;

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
    // A Clear begun after the last finished save may have emptied the store.
    const bool maybe_cleared = child.last_clear > child.last_done;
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

    // The store file is complete in itself: every key below its count, no deleted key, no
    // damaged value.
    {
      SavedDataPairs file = SavedDataFiles::GetSavedData(folder + "/data").ToDictionary();
      std::string error = CheckState(file);
      ASSERT_EQ(error, "") << "in the file (kill " << kills << ")";
    }

    // A fresh store, as the next run of the game would open it.
    SavedData::ResetForTests();
    UseFolder(folder);
    SavedData::Init();
    // Through the store (the newer of file and mirror): every step whose save finished reads
    // back, with its deletes, unless a Clear began after it.
    int count = SavedData::GetInt("count", 0);
    if (maybe_cleared && count <= child.last_clear) {
      if (count == 0) ++clears_seen;
      if (count < completed + 1) completed = count - 1;  // the Clear went through
    }
    ASSERT_GE(count, completed + 1) << "a finished save was lost (kill " << kills << ")";
    {
      std::string error = CheckState(StoreAsRead());
      ASSERT_EQ(error, "") << "in the store read back (kill " << kills << ")";
      // Reads that fall back to the mirror find no deleted key either.
      for (int j = 0; j < count; ++j) {
        if (!SavedData::Pairs()->Contains(Key(j)))
          ASSERT_FALSE(SavedData::HasKey(Key(j))) << "key " << j << " only in the mirror (kill " << kills << ")";
      }
    }
    ASSERT_EQ(failed_reads, 0) << "a store file was found incomplete (kill " << kills << "): " << failed_read;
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
  std::printf("kills %d (%d of them cut a file write short, %d found a Clear through), states checked %d, largest store "
              "%d keys, fresh stores %d, %.1f s\n",
              kills, cuts, clears_seen, states, max_keys, restarts + 1, elapsed);
  EXPECT_GE(kills, kill_goal / 4) << "only " << kills << " kills in the time budget";
  EXPECT_EQ(states, kills);
}
