// A restore killed with SIGKILL: the next start sees the snapshot's state whole. The parent
// starts this same program as the child (the disabled Child test, chosen by filter), which
// restores a snapshot and kills itself at a chosen moment of the restore.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/testertools/snapshot_fixture.h"

extern char** environ;

namespace QuorvikTest {
namespace {
namespace fs = std::filesystem;
using Quorvik::SavedData;

class RestoreCrashTest : public SnapshotTest {
 protected:
  // Runs the child on this test's folders; it kills itself once `moment` is raised.
  int RunChild(const std::string& moment) {
    std::vector<std::string> extra = {"SNAPSHOT_CRASH_DATA=" + data, "SNAPSHOT_CRASH_ROOT=" + root,
                                      "SNAPSHOT_CRASH_AT=" + moment};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (auto& s : extra) env.push_back(s.data());
    env.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RestoreCrashTest.DISABLED_Child";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  }
};

TEST_F(RestoreCrashTest, DISABLED_Child) {
  const char* folder = std::getenv("SNAPSHOT_CRASH_DATA");
  const char* at = std::getenv("SNAPSHOT_CRASH_AT");
  if (!folder || !at) GTEST_SKIP();
  kiln::Application::SetPersistentDataPath(folder);
  kiln::PlayerPrefs::SetStorePath(std::string(std::getenv("SNAPSHOT_CRASH_ROOT")) + "/prefs/player_prefs.json");
  kiln::PlayerPrefs::Reload();
  SavedData::Init();
  std::string moment = at;
  Controller::MessageEvent.Add([moment](const Controller::Message& m) {
    if (m.text == moment) ::raise(SIGKILL);
  });
  Controller::LoadLocal(*Controller::GetLocalSnapshot("five"));
  if (moment == "end") ::raise(SIGKILL);
}

TEST_F(RestoreCrashTest, AKilledRestoreIsFinishedOnTheNextStart) {
  for (const std::string moment : {"Saved data resetted", "Loaded 'five'", "end"}) {
    SCOPED_TRACE(moment);
    StartStore("5");
    Put("photos/p.png", "five");
    Controller::CreateSnapshotLocal("five");
    SavedData::SetString("coins", "9");
    SavedData::Save();
    Put("photos/p.png", "nine");
    Put("photos/q.png", "nine");
    Finish();
    ASSERT_EQ(RunChild(moment), SIGKILL);
    SavedData::ResetForTests();
    kiln::PlayerPrefs::Reload();
    Controller::FinishInterruptedRestore();
    if (!SavedData::initialized) SavedData::Init();
    EXPECT_EQ(SavedData::GetString("coins"), "5");
    EXPECT_EQ(Get("photos/p.png"), "five");
    EXPECT_FALSE(Has("photos/q.png"));
    EXPECT_FALSE(Has("game_snapshots/.restoring"));
    Finish();
  }
}

}  // namespace
}  // namespace QuorvikTest
