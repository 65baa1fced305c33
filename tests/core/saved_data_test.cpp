/*
 * Exercises the saved-data store through whole runs of the game: start it with Init, change keys,
 * let a save happen, then start again and look at what came back. Values live in three places that
 * the tests compare: the map in memory, JSON files in the data folder, and a mirror in the player
 * preferences. File writes are queued, so a test calls Wait before it reads a file, while Finish
 * also drops the in-memory state, as the end of a process would. The store's state is static and
 * shared by the tests, so each relies on the fixture to reset it and supply a fresh folder.
 * Several tests damage or roll back one copy between runs to pin down which copy wins.
 */
#include "core/saved_data.h"

#include <gtest/gtest.h>

#include "log_capture.h"
#include "store_fixture.h"

using namespace Quorvik;
using QuorvikTest::LogCapture;
using QuorvikTest::ReadText;
using QuorvikTest::StoreTest;

namespace {

class SavedDataTest : public StoreTest {};

// Accepts exactly 16 characters: three digits, then thirteen digits or capital letters, as in
// "123ABCDEFGHIJKLM". The cast to unsigned char matters because std::isdigit is undefined for
// negative char values.
bool IsPlayerId(const std::string& id) {
  if (id.size() != 16) return false;
  for (size_t i = 0; i < 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  for (size_t i = 3; i < 16; ++i)
    if (!std::isdigit(static_cast<unsigned char>(id[i])) && !(id[i] >= 'A' && id[i] <= 'Z')) return false;
  return true;
}

}  // namespace

TEST_F(SavedDataTest, FirstRunCreatesTheStore) {
  LogCapture log;
  SavedData::Init();
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_TRUE(SavedData::first_run);
  EXPECT_EQ(SavedData::session_num, 1);
  EXPECT_TRUE(IsPlayerId(SavedData::player_id)) << SavedData::player_id;
  // The fixture sets version 1.2.3, and the code packs it as 1 * 1000000 + 2 * 1000 + 3 = 1002003.
  // On a first run the first and last launch versions are the same.
  EXPECT_EQ(SavedData::first_launch_version_code, 1002003);
  EXPECT_EQ(SavedData::last_launch_version_code, 1002003);
  EXPECT_EQ(kiln::PlayerPrefs::GetString(SavedData::PREF_HAS_BACKUP), "1");
  EXPECT_EQ(kiln::PlayerPrefs::GetString(SavedData::PREF_DATA_PATH), data);
  EXPECT_EQ(log.Count("SavedData doesn't exist, creating new."), 1);
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "player_id"), SavedData::player_id);
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "session_num"), "1");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "last_launch_version_code"), "1002003");
  // The data path is kept in the preferences alone, so it can be compared with the current folder
  // even when the files are out of reach.
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, SavedData::PREF_DATA_PATH), "<missing>");
  EXPECT_FALSE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE_BACKUP)));  // written once
  EXPECT_TRUE(RecoveryCauses().empty());
}

// The run table: how each way the previous run can have left the disk is read.
TEST_F(SavedDataTest, RunTable) {
  enum class Disk { Intact, FileDeleted, FileCorrupt, FolderMoved };
  struct Case {
    const char* name;
    Disk disk;
    // The recovery events the second Init must report, in order; an empty list means the store was
    // read without any recovery.
    std::vector<std::string> causes;
  } cases[] = {
      {"second run", Disk::Intact, {}},
      {"file deleted, mirror intact", Disk::FileDeleted, {"file_does_not_exist"}},
      {"file corrupt, mirror intact", Disk::FileCorrupt, {"file_parse_failed"}},
      {"data folder moved", Disk::FolderMoved, {"data_path_changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once per test, not once per row, so each row calls it again, with
    // TearDown at the end, to get its own folder, sink and empty store. TearDown then runs once
    // more after the test, which works because removing a folder that is already gone is not an
    // error.
    SetUp();
    kiln::Application::SetVersion("1.0.0");
    SavedData::Init();
    std::string id = SavedData::player_id;
    double first_timestamp = SavedData::first_launch_timestamp;
    SavedData::SetString("coins", "250");
    SavedData::SetJSON("AdsPerMinute", "{\"enabled\":true}");
    // Play time is stored in whole seconds, so 42.4 comes back as 42 in the next run.
    SavedData::total_play_time = 42.4;
    SavedData::Save();
    Finish();

    // Copied now because the moved-folder case reassigns data below.
    std::string old_folder = data;
    for (const char* name : {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP, SavedData::SAVED_DATA_FILE_BACKUP}) {
      // All three files go, so neither the backup nor the temporary file can stand in and the
      // mirror has to supply the values.
      if (c.disk == Disk::FileDeleted) std::filesystem::remove(File(name));
      // The text is JSON cut off in the middle, so parsing fails. Only files that exist are
      // overwritten; creating the others would test a different disk state.
      if (c.disk == Disk::FileCorrupt && kiln::FileExists(File(name))) kiln::WriteFileAtomic(File(name), "{\"pairs\":[{");
    }
    // The files stay behind in the old folder while the preferences keep their path under root, so
    // the new run finds a mirror but no files.
    if (c.disk == Disk::FolderMoved) {
      data = root + "/moved";
      kiln::Application::SetPersistentDataPath(data);
    }
    kiln::Application::SetVersion("1.1.0");
    // Drops events of the first run, so the causes compared below come from the second Init alone.
    sink->Clear();
    SavedData::Init();

    EXPECT_FALSE(SavedData::first_run);
    EXPECT_EQ(SavedData::session_num, 2);
    EXPECT_EQ(SavedData::player_id, id);
    EXPECT_EQ(SavedData::total_play_time, 42);
    EXPECT_EQ(SavedData::first_launch_timestamp, first_timestamp);
    EXPECT_EQ(SavedData::first_launch_version_code, 1000000);
    EXPECT_EQ(SavedData::last_launch_version_code, 1000000);  // the previous run's version
    // The field keeps the earlier version for this run's use, while the stored key has already
    // moved on to 1.1.0, which is 1001000.
    EXPECT_EQ(SavedData::GetInt("last_launch_version_code"), 1001000);
    EXPECT_EQ(SavedData::GetString("coins"), "250");
    EXPECT_EQ(SavedData::GetJSON("AdsPerMinute"), "{\"enabled\":true}");
    EXPECT_EQ(RecoveryCauses(), c.causes);

    // Every key reaches the file written by this run, in the current folder.
    Wait();
    EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "coins"), "250");
    // JSON values are held with their quotes escaped, and the file's pair carries that same
    // escaped text; GetJSON undoes it.
    EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "AdsPerMinute"), "{\\\"enabled\\\":true}");
    EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "session_num"), "2");
    // The mirror's own bookkeeping key must not be copied into the file, even when the pairs were
    // recovered from the preferences.
    EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, SavedData::PREF_HAS_BACKUP), "<missing>");
    if (c.disk == Disk::FolderMoved) {
      EXPECT_EQ(kiln::PlayerPrefs::GetString(SavedData::PREF_DATA_PATH), data);
      sink->Clear();
      Restart();  // the move is reported once
      EXPECT_TRUE(RecoveryCauses().empty());
      EXPECT_EQ(SavedData::session_num, 3);
      EXPECT_EQ(SavedData::GetString("coins"), "250");
      EXPECT_NE(old_folder, data);
    }
    TearDown();
  }
}

TEST_F(SavedDataTest, AStoreWrittenBeforeTheMirrorExistedFillsTheMirror) {
  SavedData::Init();
  SavedData::SetString("coins", "3");
  SavedData::Save();
  Finish();
  kiln::PlayerPrefs::DeleteAll();  // as before the mirror existed: no keys, no "has backup"
  kiln::PlayerPrefs::Save();
  // The file is now the sole source, so this Init must treat the run as a later one and copy the
  // pairs back to the preferences.
  SavedData::Init();
  EXPECT_FALSE(SavedData::first_run);
  EXPECT_EQ(kiln::PlayerPrefs::GetString("coins"), "3");
  EXPECT_EQ(kiln::PlayerPrefs::GetString(SavedData::PREF_HAS_BACKUP), "1");
}

TEST_F(SavedDataTest, KeysLeftOnlyInTheMirrorComeBackIntoTheFile) {
  SavedData::Init();
  SavedData::SetString("coins", "10");
  SavedData::Save();
  Wait();
  // As if the process died after the mirror was flushed but before the next file write.
  SavedData::SetString("coins", "11");
  SavedData::SetString("bought_hat", "1");
  // Flushes the mirror alone. Finish then forgets the map without a store save, which leaves the
  // file at 10 and the mirror at 11.
  kiln::PlayerPrefs::Save();
  Finish();
  SavedData::Init();
  EXPECT_TRUE(RecoveryCauses().empty());
  // The mirror was flushed after the file's save was made: it is the newer of the two.
  EXPECT_EQ(SavedData::GetString("coins"), "11");
  EXPECT_EQ(SavedData::GetString("bought_hat"), "1");
  // Looks in the map itself, since GetString could also have answered from the mirror.
  ASSERT_NE(SavedData::Pairs()->Find("bought_hat"), nullptr);
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "bought_hat"), "1");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, SavedData::PREF_HAS_BACKUP), "<missing>");
}

TEST_F(SavedDataTest, ALaterRunWithoutAPlayerIdDrawsANewOne) {
  SavedData::Init();
  SavedData::DeleteKey("player_id");
  SavedData::player_id.clear();
  SavedDataPairs without_id;
  // Queued writes must land first, or they could replace the file that is written by hand below.
  Finish();
  // The files and the mirror both lack the id (as left by an older build that lost it).
  std::string text = SavedDataFiles::GenerateJSON([] {
    SavedDataPairs map;
    map.Set("session_num", "4");
    map.Set("coins", "1");
    return map;
  }());
  kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE), text);
  kiln::PlayerPrefs::DeleteKey("player_id");
  kiln::PlayerPrefs::DeleteKey(SavedData::GENERATION_KEY);  // an older build kept no generation
  kiln::PlayerPrefs::Save();
  LogCapture log;
  SavedData::Init();
  EXPECT_FALSE(SavedData::first_run);
  // The stored count of 4 goes up by one: a missing id does not make this a first run.
  EXPECT_EQ(SavedData::session_num, 5);
  EXPECT_TRUE(IsPlayerId(SavedData::player_id));
  EXPECT_EQ(SavedData::GetString("player_id"), SavedData::player_id);
  EXPECT_EQ(log.Count("no player id stored"), 1);
}

TEST_F(SavedDataTest, ReadsFallBackToTheMirrorAndThenTheDefault) {
  SavedData::SetString("early", "x");  // before Init: nothing is kept
  EXPECT_EQ(SavedData::GetString("early", "none"), "none");
  {
    LogCapture log;
    // Twenty frames of 0.1 s are 2 s, well past the one-second autosave delay, so an attempt would
    // have shown up.
    Frames(20);  // no autosave attempts (and no error lines) without a store
    EXPECT_EQ(log.CountErrors(), 0);
  }
  EXPECT_FALSE(SavedData::Save());  // no store yet: nothing may overwrite the files
  EXPECT_FALSE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE)));
  kiln::PlayerPrefs::SetString("only_in_prefs", "17");
  // The checks that need an absent store have to come before this call.
  EXPECT_TRUE(SavedData::HasKey("only_in_prefs"));  // initialises the store
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_EQ(SavedData::GetInt("only_in_prefs", 0), 17);
  EXPECT_EQ(SavedData::GetInt("missing", -3), -3);
  EXPECT_EQ(SavedData::GetDouble("missing", 2.5), 2.5);
  EXPECT_FALSE(SavedData::HasKey("missing"));
  SavedData::SetString("word", "twelve");
  LogCapture log;
  // Text that does not parse yields the caller's default, 8, and one log line instead of a
  // failure.
  EXPECT_EQ(SavedData::GetInt("word", 8), 8);
  EXPECT_EQ(log.Count("not an integer"), 1);
}

TEST_F(SavedDataTest, ValueEncodings) {
  SavedData::Init();
  SavedData::SetInt("i", -42);
  SavedData::SetDouble("d", 0.25);
  SavedData::SetJSON("j", "{\"a\":\"b\"}");
  // SetString keeps text as given, whereas SetJSON escapes the quotes, so the two read back
  // differently through GetString.
  SavedData::SetString("s", "{\"a\":1}");
  EXPECT_EQ(SavedData::GetString("i"), "-42");
  EXPECT_EQ(SavedData::GetString("d"), "0.25");
  EXPECT_EQ(SavedData::GetString("j"), "{\\\"a\\\":\\\"b\\\"}");  // GetString shows the backslashes
  EXPECT_EQ(SavedData::GetJSON("j"), "{\"a\":\"b\"}");
  // German formatting uses a decimal comma, so 1.5 is written as "1,5" to both the map and the
  // mirror.
  kiln::Culture::SetCurrent(kiln::Culture::Named("de-DE"));
  SavedData::SetDouble("d", 1.5);
  EXPECT_EQ(SavedData::GetString("d"), "1,5");
  EXPECT_EQ(kiln::PlayerPrefs::GetString("d"), "1,5");
  kiln::Culture::SetCurrent(kiln::Culture::Invariant());
  EXPECT_EQ(SavedData::GetDouble("d"), 1.5);  // reading tolerates the comma
  Restart();
  EXPECT_EQ(SavedData::GetJSON("j"), "{\"a\":\"b\"}");
  EXPECT_EQ(SavedData::GetString("j"), "{\\\"a\\\":\\\"b\\\"}");  // the same text after a restart
  EXPECT_EQ(SavedData::GetString("s"), "{\"a\":1}");
}

TEST_F(SavedDataTest, PlayTimeIsStoredInWholeSecondsHalvesToEven) {
  SavedData::Init();
  // 12.5 goes down to 12 but 13.5 goes up to 14, each to the even neighbour, and 0.6 becoming 1
  // rules out truncation. No Wait is needed because Save updates the map before it returns.
  for (auto [seconds, stored] : {std::pair{12.5, "12"}, {13.5, "14"}, {12.4, "12"}, {0.6, "1"}}) {
    SavedData::total_play_time = seconds;
    SavedData::Save();
    EXPECT_EQ(SavedData::GetString("total_play_time"), stored) << seconds;
  }
}

TEST_F(SavedDataTest, AutosaveOneSecondAfterTheFirstUnsavedChange) {
  SavedData::Init();
  Wait();
  Frames(30);
  EXPECT_FALSE(SavedData::has_modifications);
  SavedData::SetString("a", "1");  // t = 0
  Frames(6);
  SavedData::SetString("b", "2");  // 0.6 s later: the delay still counts from the first change
  // This makes 0.9 s since "a" and 0.3 s since "b", so nothing is due yet.
  Frames(3);
  EXPECT_TRUE(SavedData::has_modifications);
  // With any queued write finished, the missing key proves that no save had been started.
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "a"), "<missing>");
  Frames(1);  // 1.0 s
  EXPECT_FALSE(SavedData::has_modifications);
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "a"), "1");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "b"), "2");
  // 30 + 6 + 3 + 1 = 40 frames of 0.1 s.
  EXPECT_NEAR(SavedData::total_play_time, 4.0, 1e-4);

  SavedData::SetAutosaveState(false);
  SavedData::SetString("c", "3");
  Frames(20);
  EXPECT_TRUE(SavedData::has_modifications);
  SavedData::SetAutosaveState(true);
  SavedData::SetAutosaveTimeout(3);
  Frames(1);  // already 2.1 s since the change
  EXPECT_TRUE(SavedData::has_modifications);
  // 2.1 s + 0.9 s reaches the new timeout of 3 s, still counted from the change made while
  // autosave was off.
  Frames(9);
  EXPECT_FALSE(SavedData::has_modifications);
}

TEST_F(SavedDataTest, PlayTimeUsesTheCappedUnscaledFrameTime) {
  SavedData::Init();
  kiln::Time::UseFixedStep(10.0);  // a long stall: capped to the maximum frame time
  kiln::Time::SetTimeScale(0);     // paused game time does not stop play time
  Frames(1);
  EXPECT_NEAR(SavedData::total_play_time, kiln::Time::maximumDeltaTime(), 1e-6);
  kiln::Time::SetTimeScale(1);
}

TEST_F(SavedDataTest, QuitWritesTheWholeStoreAndWaitsForIt) {
  SavedData::Init();
  SavedData::SetString("last_change", "kept");
  SavedData::OnApplicationQuit();  // the kit root's last quit step
  // Checked without a Wait, so quitting itself must have blocked until the write was done.
  EXPECT_EQ(SavedDataFiles::PendingSaveCount(), 0u);
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "last_change"), "kept");
  // The mirror is on disk as well.
  kiln::PlayerPrefs::Reload();
  EXPECT_EQ(kiln::PlayerPrefs::GetString("last_change"), "kept");
}

TEST_F(SavedDataTest, GoingToTheBackgroundWritesUnsavedChanges) {
  SavedData::Init();
  Wait();
  SavedData::OnApplicationPause(true);  // the kit root's last pause step; nothing changed: no write
  EXPECT_EQ(SavedDataFiles::PendingSaveCount(), 0u);
  // The backup appears with a second write, so its absence shows that Init's save is still the
  // only one.
  EXPECT_FALSE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE_BACKUP)));
  SavedData::SetString("coins", "31");
  SavedData::OnApplicationPause(false);  // resuming writes nothing
  EXPECT_TRUE(SavedData::has_modifications);
  SavedData::OnApplicationPause(true);
  EXPECT_FALSE(SavedData::has_modifications);
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "coins"), "31");
}

TEST_F(SavedDataTest, SaveOfAGivenMapTakesItsPlayerValues) {
  SavedData::Init();
  Wait();
  SavedDataPairs snapshot;
  snapshot.Set("player_id", "123ABCDEFGHIJKLM");
  snapshot.Set("session_num", "9");
  snapshot.Set("total_play_time", "600");
  snapshot.Set("first_launch_timestamp", "1700000000.5");
  snapshot.Set("first_launch_version_code", "1000");
  snapshot.Set("coins", "5");
  EXPECT_TRUE(SavedData::Save(snapshot));
  EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM");
  EXPECT_EQ(SavedData::session_num, 9);
  EXPECT_EQ(SavedData::first_launch_timestamp, 1700000000.5);
  EXPECT_EQ(SavedData::GetString("session_num"), "9");
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "coins"), "5");

  LogCapture log;
  // A value that is not a number, and below a missing key, each reject the whole save; the session
  // number taken from the earlier good map stays at 9.
  snapshot.Set("session_num", "nine");
  EXPECT_FALSE(SavedData::Save(snapshot));
  snapshot.Set("session_num", "9");
  snapshot.Erase("first_launch_timestamp");
  EXPECT_FALSE(SavedData::Save(snapshot));
  EXPECT_EQ(log.Count("Failed parsing save parameters"), 2);
  EXPECT_EQ(log.Count("Failed saving data."), 2);
  EXPECT_EQ(SavedData::session_num, 9);
}

TEST_F(SavedDataTest, ClearRemovesFilesPreferencesAndTheMap) {
  SavedData::Init();
  SavedData::SetString("coins", "1");
  SavedData::Save();
  // A second save makes a backup exist too, so Clear has both files to remove and log.
  SavedData::Save();
  LogCapture log;
  SavedData::Clear();  // waits for the queued saves, so none lands afterwards
  for (const char* name : {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP, SavedData::SAVED_DATA_FILE_BACKUP})
    EXPECT_FALSE(kiln::FileExists(File(name))) << name;
  EXPECT_EQ(log.Count("Data cleared from saved_data.json"), 1);
  EXPECT_EQ(log.Count("Data cleared from saved_data_backup.json"), 1);
  EXPECT_TRUE(kiln::PlayerPrefs::GetAllKeys().empty());
  EXPECT_TRUE(SavedData::Pairs()->empty());
  EXPECT_EQ(SavedData::GetString("coins", "gone"), "gone");
  SavedData::Init();
  EXPECT_TRUE(SavedData::first_run);
}

TEST_F(SavedDataTest, DeleteKeyLeavesMapMirrorAndFile) {
  SavedData::Init();
  SavedData::SetString("a", "1");
  SavedData::SetString("b", "2");
  SavedData::DeleteKey("a");
  EXPECT_FALSE(SavedData::HasKey("a"));
  // The test calls no Save itself, so the removal of "a" and the value of "b" must both outlast
  // the in-memory state without one.
  Restart();
  EXPECT_FALSE(SavedData::HasKey("a"));
  EXPECT_EQ(SavedData::GetString("b"), "2");
}

namespace {

// The preferences file as it is on disk now, to be put back later: a kill before a later flush.
struct PrefsOnDisk {
  explicit PrefsOnDisk(const std::string& path) : path(path), text(ReadText(path)), backup(ReadText(path + ".bak")) {}
  // A failed ASSERT leaves this function only; the calling test carries on, already marked as
  // failed.
  void PutBack() const {
    ASSERT_TRUE(kiln::WriteFileAtomic(path, text));
    ASSERT_TRUE(kiln::WriteFileAtomic(path + ".bak", backup));
  }
  std::string path, text, backup;
};

}  // namespace

TEST_F(SavedDataTest, ADeleteStaysDeletedAfterAKillBetweenTheFileWriteAndThePreferencesFlush) {
  SavedData::Init();
  SavedData::SetString("gone", "x");
  SavedData::SetString("kept", "y");
  SavedData::Save();
  Wait();
  // Taken after the first save has landed and before the delete, so it captures the mirror with
  // both keys.
  PrefsOnDisk stale(kiln::PlayerPrefs::storePath());  // the mirror still holds "gone"
  SavedData::DeleteKey("gone");
  SavedData::Save();
  Wait();
  // Must come before Restart, which reloads the preferences from disk. Here the file is the newer
  // copy, the reverse of the case where keys are left only in the mirror, so "gone" must not be
  // brought back.
  stale.PutBack();  // the file was replaced, the mirror's flush never happened
  Restart();
  EXPECT_EQ(SavedData::GetString("gone", "<missing>"), "<missing>");
  EXPECT_FALSE(SavedData::HasKey("gone"));
  EXPECT_EQ(SavedData::GetString("kept"), "y");
  Restart();  // and it stays deleted on the run after
  EXPECT_FALSE(SavedData::HasKey("gone"));
}

TEST_F(SavedDataTest, ClearIsOnDiskBeforeItReturns) {
  SavedData::Init();
  SavedData::SetString("coins", "1");
  SavedData::Save();
  Wait();
  SavedData::Clear();
  // Reloads the preferences from disk, so a clear that had only reached memory would let "coins"
  // return.
  Finish();  // killed right after Clear: nothing else ran
  SavedData::Init();
  EXPECT_TRUE(SavedData::first_run);
  EXPECT_EQ(SavedData::GetString("coins", "gone"), "gone");
  // An emptied store counts as a first run, not as lost data to recover.
  EXPECT_TRUE(RecoveryCauses().empty());
}
