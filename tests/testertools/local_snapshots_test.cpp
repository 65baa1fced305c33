// Local snapshots: create, restore, reset, delete and list, the exclusions, and the write hold
// that keeps queued saves of the old state off the restored files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/saved_data_write_hold.h"
#include "tests/testertools/snapshot_fixture.h"

namespace QuorvikTest {
namespace {
namespace fs = std::filesystem;
using Quorvik::SavedData;

// Checks the full round trip. The state saved under a name must come back after a changed value, a
// deleted file and an added file, and must still be there after Restart().
TEST_F(SnapshotTest, CreateAndRestoreBringBackTheWholeState) {
  StartStore("5");
  Put("photos/one.png", "one");
  Put("logs/_id_10:00_logs.txt", "log");
  Controller::CreateSnapshotLocal("first");
  auto snap = Controller::GetLocalSnapshot("first");
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->path, data + "/game_snapshots/first");
  EXPECT_TRUE(messages.empty());

  // Three kinds of change are made before the restore: a stored value goes from 5 to 9, a file
  // disappears and a new one appears. Copying the snapshot over the folder would undo the first
  // two but leave extra.png in place.
  SavedData::SetString("coins", "9");
  SavedData::Save();
  fs::remove(data + "/photos/one.png");
  Put("photos/extra.png", "extra");
  fs::create_directories(data + "/made_later");
  Controller::LoadLocal(*snap);
  EXPECT_EQ(SavedData::GetString("coins"), "5");
  EXPECT_EQ(Get("photos/one.png"), "one");
  EXPECT_FALSE(Has("photos/extra.png"));
  EXPECT_TRUE(Has("made_later"));  // folders stay
  // The reset message comes before the load message because a restore empties the data folder
  // first and then copies the snapshot in. That first step is what removes extra.png.
  EXPECT_EQ(messages, (std::vector<std::string>{"Saved data resetted", "Loaded 'first'"}));
  Restart();
  EXPECT_EQ(SavedData::GetString("coins"), "5");
}

TEST_F(SnapshotTest, ExclusionsAreTestedBelowTheDataFolder) {
  // A data folder whose own path holds "kiln/" and "cache/" still takes part whole.
  data = root + "/share/kiln/cache/game";
  // The folder must exist and be set as the data path before StartStore, so that the store begins
  // in the new place and not in the fixture's usual one.
  fs::create_directories(data);
  kiln::Application::SetPersistentDataPath(data);
  StartStore("1");
  for (const char* excluded : {"app_config.json", "games_data.json", "my_cache/a.txt", "kiln/run.txt", "Kiln/e.txt",
                               "analytics_service_config.json", "ad_network_cache/c", "no_backup/n", "d/.DS_Store"})
    Put(excluded, "x");
  Put("kept/a.txt", "a");
  Controller::CreateSnapshotLocal("s");
  // An exact list, so one excluded file slipping in fails the test. It also shows that the
  // snapshots folder is not copied into its own snapshot.
  EXPECT_EQ(Files(data + "/game_snapshots/s"),
            (std::vector<std::string>{"kept/a.txt", "saved_data.json", "saved_data_backup.json"}));
  // The sole file in d was the excluded .DS_Store, so nothing was left to copy from that folder.
  EXPECT_FALSE(fs::exists(data + "/game_snapshots/s/d"));  // emptied folders are not kept
  // A reset keeps to the same exclusions as a snapshot. It also spares game_snapshots; since a
  // restore begins with a reset, it would otherwise erase the very files it is about to copy back.
  Controller::ResetSavedData();
  EXPECT_TRUE(Has("app_config.json"));
  EXPECT_TRUE(Has("my_cache/a.txt"));
  EXPECT_FALSE(Has("kept/a.txt"));
  EXPECT_TRUE(Has("kept"));
  EXPECT_TRUE(Has("game_snapshots/s/kept/a.txt"));
}

TEST_F(SnapshotTest, ANewSnapshotReplacesAnOldOneOfTheSameName) {
  StartStore("1");
  Put("old.txt", "old");
  Controller::CreateSnapshotLocal("same");
  fs::remove(data + "/old.txt");
  Put("new.txt", "new");
  // The second snapshot must start from an empty folder. If it were written over the first,
  // old.txt would live on in it and return with the next restore.
  Controller::CreateSnapshotLocal("same");
  auto files = Files(data + "/game_snapshots/same");
  EXPECT_EQ(std::count(files.begin(), files.end(), "old.txt"), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), "new.txt"), 1);
  EXPECT_EQ(Controller::GetLocalSnapshots().size(), 1u);
}

TEST_F(SnapshotTest, BadNamesCreateAndDeleteNothing) {
  StartStore("1");
  Controller::CreateSnapshotLocal("keep");
  // Joined to the snapshots folder, these names would lead to the folder itself, to its parent, to
  // a nested folder or out of it altogether. They share one log line, although just the first is
  // really empty.
  for (const std::string name : {"", ".", "..", "a/b", "../keep"}) {
    LogCapture log;
    Controller::CreateSnapshotLocal(name);
    EXPECT_EQ(log.Count("GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided"), 1) << name;
  }
  auto list = Controller::GetLocalSnapshots();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "keep");
  EXPECT_FALSE(Files(data + "/game_snapshots/keep").empty());
}

TEST_F(SnapshotTest, RestoringAMissingSnapshotWarnsAndTouchesNothing) {
  StartStore("3");
  Controller::CreateSnapshotLocal("gone");
  // The record is copied out while the folder still exists, so LoadLocal later receives a path
  // that has gone stale.
  auto snap = *Controller::GetLocalSnapshot("gone");
  fs::remove_all(snap.path);
  LogCapture log;
  Controller::LoadLocal(snap);
  EXPECT_EQ(log.Count("Failed loading 'gone' snapshot. Path doesn't exist."), 1);
  // The reset message is absent, so the path is checked before anything is erased. In the other
  // order a missing snapshot would cost the player the current state.
  EXPECT_EQ(messages, std::vector<std::string>{"Failed loading 'gone' snapshot. Path doesn't exist."});
  EXPECT_EQ(SavedData::GetString("coins"), "3");
  EXPECT_FALSE(Controller::GetLocalSnapshot("gone"));
}

TEST_F(SnapshotTest, DeleteRaisesTheEventAndListsFollow) {
  StartStore("1");
  EXPECT_TRUE(Controller::GetLocalSnapshots().empty());  // no snapshots folder yet
  Controller::CreateSnapshotLocal("a");
  Controller::CreateSnapshotLocal("b");
  auto list = Controller::GetLocalSnapshots();
  ASSERT_EQ(list.size(), 2u);
  auto a = *Controller::GetLocalSnapshot("a");
  EXPECT_EQ(a.storage_type, Quorvik::SavedDataManager::SnapshotStorageType::Local);
  // The distance is compared, not the order, so a date slightly before or after the current time
  // passes.
  EXPECT_LE(std::chrono::abs(a.creation_date - std::chrono::system_clock::now()), std::chrono::minutes(1));
  Controller::RemoveSnapshot(a);
  EXPECT_EQ(deleted, std::vector<std::string>{"a"});
  EXPECT_EQ(Controller::GetLocalSnapshots().size(), 1u);
}

TEST_F(SnapshotTest, ResetEmptiesTheStore) {
  StartStore("7");
  Put("photos/p.png", "p");
  Controller::ResetSavedData();
  EXPECT_EQ(messages, std::vector<std::string>{"Saved data resetted"});
  EXPECT_FALSE(Has("photos/p.png"));
  EXPECT_FALSE(Has(SavedData::SAVED_DATA_FILE));
  // The value must leave memory as well as disk: the fallback "none" comes back, not the 7 the
  // store began with.
  EXPECT_EQ(SavedData::GetString("coins", "none"), "none");
}

// A save queued just before a restore lands before the copy, never on the restored files; one
// asked for during the hold is dropped with a line.
TEST_F(SnapshotTest, QueuedSavesNeverLandOnARestoredState) {
  StartStore("5");
  Controller::CreateSnapshotLocal("five");
  // Whether a late save overtakes the copy depends on timing, so one pass could succeed by luck;
  // the race is run 20 times.
  for (int i = 0; i < 20; ++i) {
    SavedData::SetString("coins", "9");
    SavedData::Save();  // queued, not yet on disk
    Controller::LoadLocal(*Controller::GetLocalSnapshot("five"));
    // Reading after a restart shows what reached the disk, where a late save would leave 9.
    Restart();
    ASSERT_EQ(SavedData::GetString("coins"), "5") << i;
  }
  {
    // The hold lasts as long as this object. The block ends its life before the two checks below,
    // which expect writing to be open again.
    Quorvik::SavedDataWriteHold hold;
    LogCapture log;
    SavedData::SetString("coins", "8");
    SavedData::Save();
    // Zero pending means the save was discarded, not kept back to run once the hold ends.
    EXPECT_EQ(Quorvik::SavedDataFiles::PendingSaveCount(), 0u);
    EXPECT_EQ(log.Count("a save was dropped while the game state is being replaced"), 1);
    int code = -1;
    Quorvik::FileWrapper::WriteFileAsync(data + "/w.txt", "w", [&](Quorvik::FileTaskCode c) { code = int(c); });
    // The code is read straight after the call, so the callback has to run before WriteFileAsync
    // returns. A value of -1 would mean that it had not run.
    EXPECT_EQ(code, int(Quorvik::FileTaskCode::Error));
  }
  EXPECT_FALSE(Quorvik::SavedDataFiles::WritesHeld());
  EXPECT_FALSE(Quorvik::FileWrapper::WritesHeld());
}

TEST_F(SnapshotTest, CachedFilesComeFolderFirst) {
  StartStore("1");
  Put("a/b/c.txt", "c");
  auto entries = Controller::GetCachedFiles();
  auto pos = [&](const std::string& rel) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].path == data + "/" + rel) return int(i);
    return -1;
  };
  // A path that is not listed gives -1, which would pass the "less than" checks below. Proving
  // that "a" is present first forces the two deeper paths to be present too.
  ASSERT_GE(pos("a"), 0);
  EXPECT_LT(pos("a"), pos("a/b"));
  EXPECT_LT(pos("a/b"), pos("a/b/c.txt"));
}

}  // namespace
}  // namespace QuorvikTest
