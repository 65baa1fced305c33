/*
 * Exercises a preferences store that holds values in memory and writes them to one JSON file. The
 * usual path is to set values, call Save, then Reload, which drops what is in memory and reads the
 * file again as a restart would, and to compare what comes back. Other tests first put damaged,
 * leftover or special files in place, or compare the written bytes with the JSON library's own
 * output. The store and Application are shared by the whole process, so the fixture points the
 * store at a path of its own for each test, and tests that change Application reset it.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <thread>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include <nlohmann/json.hpp>
#include "log_capture.h"
#include "temp_dir.h"

namespace kiln {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "prefs/player_prefs.json";
    PlayerPrefs::SetStorePath(file);
  }
  // Moves the shared store off this test's file before dir is destroyed along with the fixture.
  void TearDown() override { PlayerPrefs::SetStorePath(dir / "unused.json"); }

  test::TempDir dir;
  std::string file;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossARestart) {
  PlayerPrefs::SetInt("coins", 42);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetFloat("whole", 2.0f);  // must come back as a float, not an int
  PlayerPrefs::SetString("name", "Mia \"the\" brave\n\xc3\xa9");
  // JSON has no number for NaN, so this value checks that the store has its own way to write it
  // and read it back.
  PlayerPrefs::SetFloat("nan", NAN);
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole", -1), 2.0f);
  // Types are matched strictly: a float that happens to be whole is not converted, so the int
  // lookup gives the default -1 and not 2.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Mia \"the\" brave\n\xc3\xa9");
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  // Another type, or no key at all, gives the default.
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  // The other direction is just as strict: the int 42 is not widened to a float.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("coins", 9.5f), 9.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  // The keys of all three types come back as one sorted list, not in the order they were set
  // (volume was set before name) nor grouped by type.
  EXPECT_EQ(PlayerPrefs::GetAllKeys(), (std::vector<std::string>{"coins", "name", "nan", "volume", "whole"}));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreGoneAfterARestartAndDeletesPersist) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::SetInt("dropped", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 3);
  PlayerPrefs::DeleteKey("dropped");
  // Reload throws away both kinds of unsaved change: the new key disappears and the deleted one is
  // back, because the file still holds the state of the last Save.
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("dropped"));
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  PlayerPrefs::DeleteKey("dropped");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetAllKeys(), std::vector<std::string>{"kept"});

  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::GetAllKeys().empty());
}

TEST_F(PlayerPrefsTest, PausingOrQuittingSavesUnsavedValues) {
  Application::ResetForTests();
  PlayerPrefs::SetInt("level", 5);
  Application::RaisePause(true);
  // No Save is called here. Reload forgets the value in memory, so the 5 read below can only come
  // from a file written while the pause was raised.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);

  PlayerPrefs::SetInt("level", 6);
  // The value goes from 5 to 6 first, so finding 6 after the reload proves a second write and not
  // the one made by the pause.
  Application::Quit();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 6);
  Application::ResetForTests();
}

// A damaged file never crashes the game: it loads as empty (or as the last good copy) with one
// error line, and the next save repairs it.
TEST_F(PlayerPrefsTest, DamagedFileLoadsEmptyWithOneLogLine) {
  // The third entry has an explicit length because it begins with a NUL byte, which would
  // otherwise end the string at once. The last two are valid JSON, but not the object the store
  // expects at the top.
  const std::string damaged[] = {
      "",                                     // truncated to nothing
      "{\"format\":1,\"ints\":{\"coins\":4",  // cut off mid-write
      std::string("\x00\x13\xff\xfe garbage", 13),
      "[1,2,3]",
      "null",
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(testing::PrintToString(content));
    // The store falls back on the .bak copy when the main file is damaged, so it must be gone for
    // the load to come out empty.
    std::filesystem::remove(file + ".bak");
    ASSERT_TRUE(WriteFileAtomic(file, content));
    // Made anew in each round, so the counts below cover one reload only.
    test::LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::GetAllKeys().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // Together with the count above, this rules out further lines of any other type.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(PlayerPrefsTest, DamagedFileFallsBackToTheLastGoodCopy) {
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("coins", 11);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Overwrites the main file only. The .bak copy made by the saves stays, and the load below has
  // to turn to it.
  ASSERT_TRUE(WriteFileAtomic(file, "{\"ints\":{\"coi"));

  test::LogCapture log;
  PlayerPrefs::Reload();
  // The copy holds the latest saved value, 11, not the one from the save before it, so damage to
  // the main file costs no saved data.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 11);
  EXPECT_EQ(log.Count(LogType::Error), 1);

  // The restored values are written back, so the file itself is whole again.
  ASSERT_TRUE(PlayerPrefs::SaveIfChanged());
  std::string text;
  ASSERT_TRUE(ReadFile(file, text));
  EXPECT_NE(text.find("\"coins\": 11"), std::string::npos);
}

TEST_F(PlayerPrefsTest, WrongTypedEntriesAreSkippedNotFatal) {
  // Five entries do not fit: b is a string, c has a fraction, d is beyond the int maximum of
  // 2147483647, g is an array, and the strings section is a number instead of an object. Only a
  // and f remain, and the bad entries share a single warning.
  ASSERT_TRUE(WriteFileAtomic(file, R"({"ints":{"a":1,"b":"x","c":1.5,"d":99999999999},"floats":{"f":2.5,"g":[1]},"strings":7})"));
  test::LogCapture log;
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetAllKeys(), (std::vector<std::string>{"a", "f"}));
  EXPECT_EQ(log.Count(LogType::Warning), 1);
}

// A save killed at any moment leaves either the previous content or the new one, whole.
TEST_F(PlayerPrefsTest, SaveKilledMidWayNeverLosesTheLastGoodContent) {
  PlayerPrefs::SetInt("generation", 0);
  // The blob's letter is tied to the generation (0 gives 'a'), and its size makes a write long
  // enough to be interrupted. A file mixed from two saves would show a letter that does not match
  // its number.
  PlayerPrefs::SetString("blob", std::string(200000, 'a'));
  ASSERT_TRUE(PlayerPrefs::Save());

  for (int round = 0; round < 4; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child starts with a copy of the parent's store and saves in an endless loop. It never
    // leaves this block by itself; the SIGKILL below is what ends it.
    if (child == 0) {
      for (int i = 1;; ++i) {
        PlayerPrefs::SetInt("generation", i);
        PlayerPrefs::SetString("blob", std::string(200000, static_cast<char>('a' + i % 26)));
        PlayerPrefs::Save();
      }
    }
    // The waits are 20, 35, 50 and 65 ms, so the kill lands at a different point of the writer's
    // loop in each round.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    test::LogCapture log;
    PlayerPrefs::Reload();
    // The only thing to say is the killed writer's scratch file being cleared away.
    for (const auto& [type, line] : log.lines()) {
      EXPECT_EQ(type, LogType::Log);
      EXPECT_NE(line.find("left by an interrupted write"), std::string::npos) << line;
    }
    // Saved generations are 0 or higher, so the default -1 can only mean that the content was
    // lost.
    int generation = PlayerPrefs::GetInt("generation", -1);
    ASSERT_GE(generation, 0);
    // The same formula as in the child: generation 30, for example, needs 30 % 26 = 4, a blob of
    // 'e'. Both values must stem from the same save.
    EXPECT_EQ(PlayerPrefs::GetString("blob"), std::string(200000, static_cast<char>('a' + generation % 26)));
  }
}

TEST_F(PlayerPrefsTest, ScratchFilesOfADeadWriterAreRemovedOnLoad) {
  PlayerPrefs::SetInt("coins", 5);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A child that exits at once and is then reaped gives a process id that belonged to a real
  // process and is no longer running.
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  // _exit skips the exit handlers and the stdio flush, which would otherwise run a second time in
  // this copy of the test process.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string folder = ParentPath(file), d = std::to_string(dead), me = std::to_string(::getpid());
  // Each name is a file placed next to the store, and removed says whether the load must delete
  // it. Two things decide: the name has to be a scratch form of this store's file, and the process
  // id in it must belong to a writer that is gone.
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"player_prefs.json.tmp." + d + ".save", true},      // the store's own scratch name
      {"player_prefs.json.tmp." + d + ".3", true},         // the atomic writer's
      {"player_prefs.json.bak.tmp." + d + ".0", true},     // the backup's copy
      {"player_prefs.json.bak.link." + d + ".1", true},    // the backup's link
      {"player_prefs.json.tmp." + me + ".save", false},    // this process may be writing it
      {"player_prefs.json.tmp.x" + d + ".save", false},    // no process id
      {"player_prefs.json.tmp." + d, false},               // not a scratch name
      {"other.json.tmp." + d + ".save", false},            // another file's
  };
  for (const auto& c : cases) ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, c.name), "x"));

  test::LogCapture log;
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  int logged = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(JoinPath(folder, c.name)), !c.removed) << c.name;
    // A line counts only when it names the exact file, without its folder. The total of 4 matches
    // the entries marked removed, so a missing or repeated line changes it.
    for (const auto& [type, line] : log.lines())
      if (line == "PlayerPrefs: removed " + c.name + ", left by an interrupted write") ++logged;
  }
  EXPECT_EQ(logged, 4);
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteReportsAndKeepsValues) {
  // A regular file takes the place of the parent folder, so neither the folder nor the store file
  // can be created. Unlike missing permissions, this also stops a test run as root.
  ASSERT_TRUE(WriteFileAtomic(dir / "blocker", "a file where a folder should be"));
  PlayerPrefs::SetStorePath(dir / "blocker/player_prefs.json");
  PlayerPrefs::SetInt("coins", 3);
  test::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(log.Count(LogType::Error), 1);
  // A failed save must leave memory alone, so the value is still there for a later attempt.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

TEST_F(PlayerPrefsTest, ManyThreadsWritingAndSaving) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        // Each thread has its own key, so its final value does not depend on how the threads
        // interleave, while all of them share the one store and file.
        PlayerPrefs::SetInt("t" + std::to_string(t), i);
        if (i % 10 == 0) PlayerPrefs::Save();
      }
    });
  }
  for (auto& th : threads) th.join();
  // The threads save at i = 0, 10, 20, 30 and 40, so their own saves need not contain the last
  // value, 49. This save, made after the joins, does.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t)), 49);
}

// The preferences are kept apart from the data folder, so they outlive a moved or lost one.
TEST(PlayerPrefsDefaultPath, LivesInThePreferencesFolderApartFromTheData) {
  test::TempDir dir;
  Application::SetPersistentDataPath(dir / "data");
  Application::SetPreferencesPath(dir / "config");
  PlayerPrefs::SetStorePath("");
  EXPECT_EQ(PlayerPrefs::storePath(), dir / "config/player_prefs.json");
  PlayerPrefs::SetInt("x", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(FileExists(dir / "config/player_prefs.json"));
  EXPECT_FALSE(FileExists(dir / "data/player_prefs.json"));

  // Unset, the folder follows the XDG config home and the bundle id.
  Application::ResetForTests();
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string kept = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
  Application::SetIdentifier("com.kiln.prefs/test");
  // The slash in the identifier becomes an underscore, so the id names one folder and not two
  // nested ones.
  EXPECT_EQ(Application::preferencesPath(), dir / "xdg/kiln/com.kiln.prefs_test");
  // The environment belongs to the whole process, so the old value is put back, or the variable is
  // removed if it was not set before.
  if (old) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  Application::ResetForTests();
  PlayerPrefs::SetStorePath(dir / "unused.json");
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

// A FIFO, a folder or a device at the store path never blocks nor loads: it reads as a file
// that cannot be read, and the next save puts a real file there.
TEST_F(PlayerPrefsTest, ASpecialFileAtTheStorePathNeitherBlocksNorLoads) {
  // mkfifo does not create missing parent folders, so this one is made first.
  std::filesystem::create_directories(dir / "prefs");
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  test::LogCapture log;
  // Opening a FIFO for reading normally waits until a writer appears, and there is none here. If
  // the load did that, the test would hang on this line.
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::GetAllKeys().empty()) << "Init returned without a writer on the FIFO";
  EXPECT_EQ(log.Count(LogType::Error), 1);
  PlayerPrefs::SetInt("coins", 3);
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);

  std::string text;
  // /dev/zero delivers bytes without end, so a reader that only watched for the end of the file
  // would never return.
  for (const std::string& special : {dir.path(), std::string("/dev/zero"), dir / "prefs"}) {
    EXPECT_FALSE(ReadFile(special, text)) << special;
    EXPECT_FALSE(IsRegularFile(special)) << special;
  }
  // The save above replaced the FIFO, so the same path now holds an ordinary file.
  EXPECT_TRUE(IsRegularFile(file));
}

// The file is the JSON library's pretty form of the values, byte for byte, whatever they hold:
// escapes, bad UTF-8 (replaced), odd floats, keys of every kind, empty sections.
TEST_F(PlayerPrefsTest, TheFileIsTheLibrarysPrettyFormOfTheValues) {
  using json = nlohmann::json;
  // fill makes the same changes twice, to the store and to the JSON object passed in, so the
  // expected text comes from the library and not from a literal typed by hand.
  struct Case { const char* name; std::function<void(json&)> fill; };
  const Case cases[] = {
      {"nothing", [](json&) {}},
      {"plain and escaped strings", [](json& j) {
         PlayerPrefs::SetString("name", "Mia");
         PlayerPrefs::SetString("quote \"q\"", "a\\b\tc\x01\x7f\xc3\xa9");
         // Two kinds of bad UTF-8: 0xff can never occur in it, and 0xc3 opens a two-byte sequence
         // but is followed by 'y' instead of a continuation byte.
         PlayerPrefs::SetString("bad", std::string("x\xff\xc3y", 4));
         j["strings"]["name"] = "Mia";
         j["strings"]["quote \"q\""] = "a\\b\tc\x01\x7f\xc3\xa9";
         j["strings"]["bad"] = std::string("x\xff\xc3y", 4);
       }},
      {"every ASCII byte", [](json& j) {
         // Starts at 1 to keep NUL out of the key. The value has one in the middle, between two
         // runs of 127 bytes, so text cut at the first NUL would be noticed.
         std::string all;
         for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
         PlayerPrefs::SetString(all, all + '\0' + all);
         j["strings"][all] = all + '\0' + all;
       }},
      {"numbers", [](json& j) {
         PlayerPrefs::SetInt("coins", -2147483647 - 1);
         // Set after coins but expected before it, since the library's objects keep their keys
         // sorted.
         PlayerPrefs::SetInt("a", 7);
         PlayerPrefs::SetFloat("volume", 0.1f);
         PlayerPrefs::SetFloat("nan", NAN);
         PlayerPrefs::SetFloat("big", -INFINITY);
         // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
         // the minus sign cannot simply be put in front of it.
         j["ints"]["coins"] = -2147483647 - 1;
         j["ints"]["a"] = 7;
         // The file shows the float widened to double, 0.10000000149011612, and not the shorter
         // 0.1.
         j["floats"]["volume"] = static_cast<double>(0.1f);
         // The library would print a NaN or infinite number as null, which loses the value, so the
         // store writes these as strings.
         j["floats"]["nan"] = "NaN";
         j["floats"]["big"] = "-Infinity";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so each must start from an empty one.
    PlayerPrefs::DeleteAll();
    json expected = {{"format", 1}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    c.fill(expected);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string text;
    ASSERT_TRUE(ReadFile(file, text));
    // One tab per level, non-ASCII characters left as they are, bad UTF-8 replaced instead of
    // throwing, and a newline at the end.
    EXPECT_EQ(text, expected.dump(1, '\t', false, json::error_handler_t::replace) + "\n");
  }
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

// Saves after every kind of change keep the file the library's pretty form of the values, also
// when a store of many keys is made again only where it changed.
TEST_F(PlayerPrefsTest, EverySaveWritesTheWholeStoreAsItIsNow) {
  using json = nlohmann::json;
  json expected = {{"format", 1}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
  // Adding 1000 gives each number used here four digits, so the text order of the keys equals
  // their numeric order and the steps can aim at the start, middle or end of the file.
  auto key = [](int i) { return "key_" + std::to_string(1000 + i); };
  auto setInt = [&](int i, int v) { PlayerPrefs::SetInt(key(i), v); expected["ints"][key(i)] = v; };
  auto setString = [&](int i, const std::string& v) { PlayerPrefs::SetString(key(i), v); expected["strings"][key(i)] = v; };
  // The helper is not told which type the key has, so it erases from all three sections. Erasing
  // an absent key does nothing.
  auto drop = [&](int i) {
    PlayerPrefs::DeleteKey(key(i));
    for (const char* section : {"ints", "floats", "strings"}) expected[section].erase(key(i));
  };
  struct Step { const char* name; std::function<void()> change; };
  // The steps build on each other. The first makes 700 keys, strings where i divides by 3 and ints
  // otherwise, so 350 and 10 start as ints: the second step changes only a value, and the later
  // one moves key 10 to another section.
  const Step steps[] = {
      {"many keys", [&] { for (int i = 0; i < 700; ++i) i % 3 ? setInt(i, i) : setString(i, "s\"" + std::to_string(i)); }},
      {"one value changed", [&] { setInt(350, -1); }},
      {"keys before, between and after the others", [&] {
         // "a" sorts before all "key_" names, "key_1350x" falls between key_1350 and key_1351, and
         // key 900 becomes key_1900, past the last one, key_1699.
         PlayerPrefs::SetInt("a", 1);
         expected["ints"]["a"] = 1;
         PlayerPrefs::SetFloat("key_1350x", 0.5f);
         // 0.5 is exact in both float and double, so no cast is needed to get the same digits.
         expected["floats"]["key_1350x"] = 0.5;
         setString(900, "last");
       }},
      {"a value that changes its type", [&] { drop(10); setString(10, "now text"); }},
      {"a run of keys deleted", [&] { for (int i = 100; i < 400; ++i) drop(i); }},
      {"deleted keys set again", [&] { for (int i = 150; i < 250; ++i) setInt(i, 2 * i); }},
      {"nothing changed", [] {}},
      {"everything deleted", [&] {
         PlayerPrefs::DeleteAll();
         expected = {{"format", 1}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
       }},
      {"filled again", [&] { for (int i = 0; i < 300; ++i) setInt(i, i + 5); }},
  };
  // The file is compared after each step, so an error shows up under the step that caused it. A
  // save with nothing changed must also succeed and leave the right text.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string text;
    ASSERT_TRUE(ReadFile(file, text));
    EXPECT_EQ(text, expected.dump(1, '\t') + "\n");
  }
  // And read back after a restart.
  PlayerPrefs::Reload();
  // The last step set key i to i + 5 for 0 to 299, hence 299 + 5 = 304. Key 300 existed only
  // before everything was deleted.
  EXPECT_EQ(PlayerPrefs::GetInt(key(299)), 304);
  EXPECT_FALSE(PlayerPrefs::HasKey(key(300)));
  // One more change after the reload shows that a save still writes the complete store when its
  // values came from the file.
  PlayerPrefs::SetInt(key(0), 9);
  expected["ints"][key(0)] = 9;
  ASSERT_TRUE(PlayerPrefs::Save());
  std::string text;
  ASSERT_TRUE(ReadFile(file, text));
  EXPECT_EQ(text, expected.dump(1, '\t') + "\n");
}

// The other work of a save runs while the store's bytes travel, and the store is on disk after.
TEST_F(PlayerPrefsTest, ASaveWithOtherWorkRunsItOnceBeforeTheFileIsInPlace) {
  PlayerPrefs::SetInt("coins", 5);
  int ran = 0;
  // Starts as true, so the check below also fails if the work never sets it.
  bool in_place_during = true;
  ASSERT_TRUE(PlayerPrefs::Save([&] {
    ++ran;
    std::string text;
    // The folder is new and nothing was saved before, so finding "coins" here would mean the new
    // content was already in place.
    in_place_during = ReadFile(file, text) && text.find("coins") != std::string::npos;
  }));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(in_place_during);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

}  // namespace
}  // namespace kiln
