/*
 * Tests how the saved-data store becomes text, reaches the disk and is read back after damage. The
 * first group works on text alone: layout, padding, kept pieces and parsing. The fixture tests
 * then go through SavedData itself, where Init loads and saves, Save queues a write, Wait lets it
 * reach the disk, and Finish or Restart ends a run so that the next Init starts afresh. Values
 * also live in a mirror in PlayerPrefs, so a test that wants to prove what the files hold has to
 * empty it between Finish and Init.
 */
#include "core/saved_data_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "core/app_config.h"
#include "core/saved_data.h"
#include "log_capture.h"
#include "report_server.h"
#include "store_fixture.h"

using namespace Quorvik;
using QuorvikTest::LogCapture;
using QuorvikTest::ReadText;
using QuorvikTest::ReportServer;
using QuorvikTest::StoreTest;

namespace {

SavedDataPairs Map(std::initializer_list<std::pair<std::string, std::string>> list) {
  SavedDataPairs map;
  for (const auto& [k, v] : list) map.Set(k, v);
  return map;
}

// UTF-16 length counted independently of the code under test: decode, then 2 units above U+FFFF.
size_t CountUtf16(const std::string& s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 is below 0xE0 and starts 2 bytes, 0xE6 starts 3 and
    // 0xF0 starts 4. This holds for well-formed UTF-8, which is all the padding test feeds it.
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += len == 4 ? 2 : 1;
    i += len;
  }
  return units;
}

}  // namespace

TEST(SavedDataFormat, GoldenTextOfAnEmptyAndATwoPairStore) {
  EXPECT_EQ(SavedDataFiles::GenerateJSON(SavedDataPairs()), "{\n\t\"pairs\":[\n\t]\n}");
  EXPECT_EQ(SavedDataFiles::GenerateJSON(Map({{"coins", "120"}, {"level", "3"}})),
            "{\n\t\"pairs\":[\n"
            "\t\t{\n\t\t\t\"k\":\"coins\",\n\t\t\t\"v\":\"120\"\n\t\t},\n"
            "\t\t{\n\t\t\t\"k\":\"level\",\n\t\t\t\"v\":\"3\"\n\t\t}\n"
            "\t]\n}");
  std::string padded = SavedDataFiles::GenerateJSON(SavedDataPairs());
  SavedDataFiles::AddPadding(padded);
  ASSERT_EQ(padded.size(), 100000u);
  // The text of an empty store has 17 characters and the newline is the 18th. What remains up to
  // 100000, here 99982 characters, must be spaces.
  EXPECT_EQ(padded.substr(0, 18), "{\n\t\"pairs\":[\n\t]\n}\n");
  EXPECT_EQ(padded.find_first_not_of(' ', 18), std::string::npos);
}

// The text a save writes from the store's kept pieces is the text made afresh from its pairs,
// after every kind of change, across piece borders; pieces of unchanged pairs are not made again.
TEST(SavedDataFormat, TheTextFromKeptPiecesIsTheTextMadeAfresh) {
  SavedDataPairs map;
  auto key = [](int i) { return "key_" + std::to_string(i); };
  struct Step { const char* name; std::function<void()> change; };
  // The steps build on one another in a single map, so their order matters: pairs that are changed
  // or deleted must still be there from an earlier step.
  const Step steps[] = {
      {"empty", [] {}},
      {"many pairs", [&] { for (int i = 0; i < 300; ++i) map.Set(key(i), "v\"" + std::to_string(i)); }},
      {"one value changed", [&] { map.Set(key(130), "new"); }},
      {"one pair added", [&] { map.Set("late", "1"); }},
      {"the first pair deleted", [&] { map.Erase(key(0)); }},
      {"a pair in the middle deleted", [&] { map.Erase(key(200)); }},
      {"the last pair deleted", [&] { map.Erase("late"); }},
      {"a value that needs repair", [&] { map.Set(key(5), std::string("x\xFFy", 3)); }},
      {"nothing changed", [] {}},
      {"cleared", [&] { map.Clear(); }},
      {"filled again", [&] { for (int i = 0; i < 70; ++i) map.Set(key(i), "again"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // One overload joins the kept pieces and the other writes every pair anew. Any piece that was
    // not refreshed after a change shows up as a difference.
    EXPECT_EQ(SavedDataFiles::GenerateJSON(map.TextPieces()), SavedDataFiles::GenerateJSON(map.entries()));
  }
  auto before = map.TextPieces();
  map.Set(key(1), "changed");
  auto after = map.TextPieces();
  // The 70 pairs left by the last step fill two pieces, and key(1) lies in the first, so its
  // change must leave the second alone.
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 2u);
  // The pieces are held through pointers, so this compares identity: a changed piece is a new
  // object, and an unchanged one is shared by both snapshots.
  EXPECT_NE(before[0], after[0]);
  EXPECT_EQ(before[1], after[1]);  // the same text, not made again
  EXPECT_EQ(before[0]->find("changed"), std::string::npos);  // a snapshot taken before keeps its text
  EXPECT_NE(after[0]->find("changed"), std::string::npos);
}

TEST(SavedDataFormat, PaddingCountsUtf16UnitsForOneToFourByteCharacters) {
  struct Case {
    const char* name;
    const char* character;
    size_t units;
  } cases[] = {{"1-byte", "a", 1}, {"2-byte", "\xC3\xA9", 1}, {"3-byte", "\xE6\x97\xA5", 1}, {"4-byte", "\xF0\x9F\x98\x80", 2}};
  for (const Case& c : cases) {
    for (size_t count : {size_t{10}, size_t{20000}, size_t{99990}}) {
      std::string value;
      // The count is in UTF-16 units, so 10 means ten one-unit characters but five of the 4-byte
      // kind, which take two units each.
      for (size_t i = 0; i < count / c.units; ++i) value += c.character;
      std::string text = SavedDataFiles::GenerateJSON(Map({{"k", value}}));
      size_t before = CountUtf16(text);
      SavedDataFiles::AddPadding(text);
      // The layout around a single pair with a one-letter key takes 47 units. A value of 99990
      // makes 100037, which is past the length and stays unpadded, while 20000 makes 20047 and is
      // filled up.
      if (before >= 100000) {
        EXPECT_EQ(CountUtf16(text), before) << c.name << " x" << count << ": long texts get no padding";
      } else {
        EXPECT_EQ(CountUtf16(text), 100000u) << c.name << " x" << count;
        EXPECT_EQ(SavedDataFiles::Utf16Length(text), 100000u);
      }
      SavedDataParserPairs record;
      std::string error;
      // Parsing the padded text shows that the newline and spaces do not disturb the reader and
      // that the value survives whole.
      ASSERT_TRUE(SavedDataFiles::ParseStore(text, record, error)) << error;
      EXPECT_EQ(record.pairs.at(0).v, value);
    }
  }
  // One short of the length: only the newline is added. At the length or above: nothing.
  std::string text(99999, 'x');
  SavedDataFiles::AddPadding(text);
  EXPECT_EQ(text.size(), 100000u);
  EXPECT_EQ(text.back(), '\n');
  std::string full(100000, 'x');
  SavedDataFiles::AddPadding(full);
  EXPECT_EQ(full.size(), 100000u);
}

TEST(SavedDataFormat, OldFilesWithEscapedJsonValuesStayReadable) {
  // Written by the earlier writer: a "{"-value with its quotes escaped, the rest as it was.
  std::string old = "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"AdsPerMinute\",\n\t\t\t\"v\":\"{\\\"enabled\\\":true}\"\n\t\t}\n\t]\n}";
  SavedDataFiles::AddPadding(old);
  SavedDataParserPairs record;
  std::string error;
  ASSERT_TRUE(SavedDataFiles::ParseStore(old, record, error)) << error;
  // Find gives null for an absent key, so the result is tested before it is read; a missing key
  // then fails the comparison instead of crashing.
  EXPECT_EQ(record.ToDictionary().Find("AdsPerMinute") ? *record.ToDictionary().Find("AdsPerMinute") : "",
            "{\"enabled\":true}");
}

// Fields may come in any order and unknown ones are skipped, even when they contain a "k" of their
// own. A missing or null "pairs" parses as an empty store, but a wrong type, text that breaks off
// or text after the end is an error.
TEST(SavedDataFormat, RecordsAreReadByFieldName) {
  struct Case {
    const char* text;
    bool ok;
    size_t pairs;
  } cases[] = {
      {"{\"pairs\":[{\"v\":\"1\",\"k\":\"a\",\"x\":[1,{\"k\":\"no\"}]}],\"extra\":{\"pairs\":5}}", true, 1},
      {"{\"pairs\":[]}", true, 0},
      {"{}", true, 0},
      {"{\"pairs\":null}", true, 0},
      {"{\"pairs\":[{\"k\":\"n\",\"v\":12.5}]}", true, 1},
      {"{\"pairs\":{}}", false, 0},
      {"{\"pairs\":[1]}", false, 0},
      {"[]", false, 0},
      {"", false, 0},
      {"{\"pairs\":[{\"k\":\"a\",\"v\":\"b\"}", false, 0},
      {"{\"pairs\":[{\"k\":\"a\",\"v\":\"b\"\n}]} trailing", false, 0},
  };
  for (const Case& c : cases) {
    SavedDataParserPairs record;
    std::string error;
    EXPECT_EQ(SavedDataFiles::ParseStore(c.text, record, error), c.ok) << c.text;
    // Holds for failures too: the text that breaks off after one complete pair must leave no pairs
    // behind, so a caller cannot pick up half a store.
    EXPECT_EQ(record.pairs.size(), c.pairs) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  SavedDataParserPairs record;
  std::string error;
  ASSERT_TRUE(SavedDataFiles::ParseStore("{\"pairs\":[{\"k\":\"n\",\"v\":12.5},{\"k\":\"n\",\"v\":\"last\"}]}", record, error));
  // A number is taken over as the text it was written in.
  EXPECT_EQ(record.pairs[0].v, "12.5");
  EXPECT_EQ(*record.ToDictionary().Find("n"), "last");  // a key listed twice keeps its last value
}

class SavedDataFilesTest : public StoreTest {};

// Each entry holds something the JSON writer has to escape or pass through intact: quotes,
// backslashes, line ends, control characters, a NUL, characters of several bytes, and values that
// look like JSON themselves. The strings with a NUL or control characters are built with an
// explicit length, as a plain literal would end at the NUL.
TEST_F(SavedDataFilesTest, HostileKeysAndValuesRoundTripThroughTheFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"quote\"key", "say \"hi\""},
      {"back\\slash", "C:\\path\\"},
      {"escaped quote", "\\\""},
      {"lines", "one\ntwo\r\nthree\tfour"},
      {"json value", "{\"a\":1,\"b\":[\"x\"]}"},
      {"pre-escaped json", "{\\\"a\\\":1}"},
      {"lone brace", "{"},
      {"control", std::string("\x01\x1f\x7f", 3)},
      {"nul", std::string("a\0b", 3)},
      {"unicode \xC3\xA9\xE6\x97\xA5", "\xF0\x9F\x98\x80 \xE2\x80\xA8 \xC3\xBC"},
      {"", "empty key"},
      {"empty value", ""},
  };
  SavedData::Init();
  for (const auto& [k, v] : cases) SavedData::SetString(k, v);
  // Set after the difficult entries, to show that none of them spoils what follows in the file.
  SavedData::SetString("after", "still here");
  ASSERT_TRUE(SavedData::Save());
  Wait();
  ASSERT_TRUE(SavedDataFiles::IsJsonFileValid(File(SavedData::SAVED_DATA_FILE)));

  // Read back from the file alone: the mirror is emptied first.
  Finish();
  kiln::PlayerPrefs::DeleteAll();
  // The wipe took this flag away as well, so it is put back before Init looks for the store.
  kiln::PlayerPrefs::SetString(SavedData::PREF_HAS_BACKUP, "1");
  SavedData::Init();
  // The fallback differs from every value in the table, so a lost key cannot pass for the entry
  // whose value is empty.
  for (const auto& [k, v] : cases) EXPECT_EQ(SavedData::GetString(k, "<missing>"), v) << "key " << k;
  EXPECT_EQ(SavedData::GetString("after"), "still here");
  EXPECT_TRUE(RecoveryCauses().empty());
}

TEST_F(SavedDataFilesTest, TextThatIsNotUtf8IsRepairedAndDoesNotCostTheOtherKeys) {
  SavedData::Init();
  // 0xFF cannot occur in UTF-8, and 0xC3 starts a 2-byte character that is cut off here.
  SavedData::SetString("broken", std::string("ab\xFF\xC3", 4));
  SavedData::SetString("coins", "55");
  LogCapture log;
  SavedData::Save();
  Wait();
  // One line for the value, although two of its bytes are bad.
  EXPECT_EQ(log.Count("not UTF-8"), 1);
  // Each bad byte becomes U+FFFD, which is EF BF BD in UTF-8, and the good letters before them
  // stay.
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "broken"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "coins"), "55");
}

// No frame runs between the saves, yet none may be skipped: merging them into the last would leave
// something other than "2" in the backup.
TEST_F(SavedDataFilesTest, ThreeSavesInOneFrameLeaveTheThirdAsMainAndTheSecondAsBackup) {
  SavedData::Init();
  Wait();
  for (const char* n : {"1", "2", "3"}) {
    SavedData::SetString("n", n);
    SavedData::Save();
  }
  Wait();
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "n"), "3");
  EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE_BACKUP, "n"), "2");
  EXPECT_FALSE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE_TEMP)));
  // The content is plain ASCII, so the size in bytes equals the padded length in UTF-16 units.
  EXPECT_EQ(ReadText(File(SavedData::SAVED_DATA_FILE)).size(), 100000u);
}

// Init itself does the saving here. There is no earlier main file that could become the backup, so
// the temp file stays behind with the same text as the main one.
TEST_F(SavedDataFilesTest, FirstSaveOfANewInstallLeavesMainAndTemp) {
  SavedData::Init();
  Wait();
  EXPECT_TRUE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE)));
  EXPECT_TRUE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE_TEMP)));
  EXPECT_FALSE(kiln::FileExists(File(SavedData::SAVED_DATA_FILE_BACKUP)));
  EXPECT_EQ(MainText(), ReadText(File(SavedData::SAVED_DATA_FILE_TEMP)));
}

// Each case saves a good store, ends the run, leaves a chosen set of files and starts again. The
// coins must come back from whichever copy is left. A main file that is present but unusable is
// reported once, while a missing one is not reported. "{}" and null pairs count as unusable here
// even though ParseStore accepts them.
TEST_F(SavedDataFilesTest, ADamagedMainFileIsRecoveredFromTempOrBackupAndReportedOnce) {
  ReportServer server;
  SavedDataFiles::SetErrorReportServer(server.Url());
  kiln::Application::SetIdentifier("air.com.quorvik.app.test");
  struct Case {
    const char* name;
    bool main_corrupt, main_missing, keep_temp, keep_backup;
    size_t reports;
    const char* main_text = nullptr;  // a main file that parses but is no store
  } cases[] = {
      {"main corrupt, temp valid", true, false, true, false, 1},
      {"main is {}, backup valid", false, false, false, true, 1, "{}"},
      {"main has null pairs, temp valid", false, false, true, false, 1, "{\"pairs\":null}"},
      {"main corrupt, backup valid", true, false, false, true, 1},
      {"main missing, temp valid", false, true, true, false, 0},
      {"main missing, backup valid", false, true, false, true, 0},
  };
  // The server keeps its reports over all the cases, so each case is judged by how many were
  // added.
  size_t reports_before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedData::Init();
    SavedData::SetString("coins", "77");
    SavedData::Save();
    Wait();
    std::string good = MainText();
    Finish();
    // Shape the three files, and empty the mirror so that only the files can give the coins.
    std::filesystem::remove(File(SavedData::SAVED_DATA_FILE_TEMP));
    std::filesystem::remove(File(SavedData::SAVED_DATA_FILE_BACKUP));
    if (c.keep_temp) kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE_TEMP), good);
    if (c.keep_backup) kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE_BACKUP), good);
    // The text is mostly padding, so a cut at half its length would leave a valid store. One
    // 3000th of 100000 characters is 33, which falls inside the first pair.
    if (c.main_corrupt) kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE), good.substr(0, good.size() / 3000));
    if (c.main_missing) std::filesystem::remove(File(SavedData::SAVED_DATA_FILE));
    if (c.main_text) kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE), c.main_text);
    kiln::PlayerPrefs::DeleteAll();
    kiln::PlayerPrefs::SetString(SavedData::PREF_HAS_BACKUP, "1");
    kiln::PlayerPrefs::Save();

    SavedData::Init();
    EXPECT_EQ(SavedData::GetString("coins"), "77");
    // Recovering from a copy must not make the player look like a new one.
    EXPECT_FALSE(SavedData::first_run);
    EXPECT_TRUE(RecoveryCauses().empty());
    Wait();
    auto reports = server.Reports();
    ASSERT_EQ(reports.size() - reports_before, c.reports);
    if (c.reports) {
      // Only the beginning is fixed; the reason for the failure follows the path.
      EXPECT_EQ(reports.back().rfind("SavedData::GetSavedData: Failed To read " + File(SavedData::SAVED_DATA_FILE) + " ", 0), 0u)
          << reports.back();
      // The identifier set above begins with "air.", which the report leaves out.
      EXPECT_EQ(server.BundleIds().back(), "com.quorvik.app.test");
      EXPECT_EQ(server.Params().back(), "saved_data_error_v2|error_message|test");
    }
    reports_before = reports.size();
    EXPECT_EQ(ValueIn(SavedData::SAVED_DATA_FILE, "coins"), "77");  // Init's save mended main
    // Ends the run, so that the next case's Init loads from files again.
    Finish();
  }
}

TEST_F(SavedDataFilesTest, TheSixthErrorReportOfARunIsNotSent) {
  ReportServer server;
  // The trailing slash must not keep the reports from reaching the server's route.
  SavedDataFiles::SetErrorReportServer(server.Url() + "/");
  SavedData::Init();
  Wait();
  LogCapture log;
  std::string missing = File("nothing_here.json");
  // Every one of the seven checks fails and is logged, but only the first five send a report.
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(SavedDataFiles::IsJsonFileValid(missing));
  EXPECT_EQ(log.Count("SavedData::IsJsonFileValid: saved data doesn't exists"), 7);  // every failure is logged
  auto reports = server.Reports();
  EXPECT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports.at(0), "SavedData::IsJsonFileValid: saved data doesn't exists");
  // The counter stops at the limit instead of counting the two reports that were held back.
  EXPECT_EQ(SavedData::error_counter.load(), 5);
  // The next run may report again.
  Restart();
  SavedDataFiles::SendError("SavedData::IsJsonFileValid: again");
  // The five from the first run plus one from the second: ending a run resets the counter, while
  // the server keeps its list.
  EXPECT_EQ(server.Reports().size(), 6u);
}

TEST_F(SavedDataFilesTest, ExportWritesTheStoreIntoASubFolder) {
  SavedData::Export("before_init");
  Wait();
  // An export before Init gives a well-formed empty store, padded like any other, and creates the
  // folder it goes into.
  EXPECT_EQ(ReadText(data + "/before_init/saved_data.json").substr(0, 18), "{\n\t\"pairs\":[\n\t]\n}\n");
  SavedData::Init();
  SavedData::SetString("coins", "9");
  SavedData::Export("snap");
  Wait();
  auto record = SavedDataFiles::ReadSavedData(data + "/snap/saved_data.json");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(*record->ToDictionary().Find("coins"), "9");
}

TEST_F(SavedDataFilesTest, EditorSaveWritesOnlyValidTextAndRemovesItsScratchFile) {
  auto scratch_files = [] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::string name = entry.path().filename().string();
      // Counts names of 32 hexadecimal digits followed by ".json", 37 characters in all. The first
      // character that is not such a digit must be the dot at position 32.
      n += name.size() == 37 && name.ends_with(".json") && name.find_first_not_of("0123456789abcdef") == 32;
    }
    return n;
  };
  // The count is compared before and after, so files of this kind already in the working directory
  // do not matter.
  int before = scratch_files();
  std::string target = data + "/editor.json";
  EXPECT_TRUE(SavedDataFiles::SaveToFileInEditor(SavedDataFiles::GenerateJSON(Map({{"a", "b"}})), target));
  EXPECT_EQ(ReadText(target).size(), 100000u);
  std::string other = data + "/editor_bad.json";
  // Text that does not parse is refused before the target is touched, so no file appears there.
  EXPECT_FALSE(SavedDataFiles::SaveToFileInEditor("{\"pairs\":[", other));
  EXPECT_FALSE(kiln::FileExists(other));
  EXPECT_EQ(scratch_files(), before);
}

TEST_F(SavedDataFilesTest, StartUpRemovesScratchFilesOfInterruptedWrites) {
  // These are leftovers built on the names of the store's own files. The notes file further down
  // has the same kind of ending but another base name, so the clean-up has to look at both.
  std::vector<std::string> stale = {"saved_data.json.tmp.123.0", "saved_data_temp.json.tmp.9.4", "saved_data_backup.json.link"};
  for (const std::string& name : stale) kiln::WriteFileAtomic(data + "/" + name, "partial");
  kiln::WriteFileAtomic(data + "/player_notes.json.tmp.1.1", "not ours");
  SavedData::Init();
  for (const std::string& name : stale) EXPECT_FALSE(kiln::FileExists(data + "/" + name)) << name;
  EXPECT_TRUE(kiln::FileExists(data + "/player_notes.json.tmp.1.1"));
}

// As in a release: no one sets the report server; it is the packed configuration's, and a
// damaged file reaches it. The report names the place of the damage, never the file's text.
TEST_F(SavedDataFilesTest, ReportsGoToThePackedConfigurationsServerWithoutTheFilesText) {
  ReportServer server;
  // Drops any address set directly, so that the next report has to look it up in the packed
  // configuration.
  SavedDataFiles::ForgetErrorReportServer();
  std::string packed = root + "/app_config.android";
  ASSERT_TRUE(kiln::WriteFileAtomic(packed, R"({"endpoints":{"report_server_url":")" + server.Url() + R"(/"}})"));
  AppConfig::packed_config_path = packed;
  SavedData::Init();
  SavedData::SetString("secret", "hunter2");
  SavedData::Save();
  Wait();
  std::string good = MainText();
  Finish();
  // Cuts the file after "hunt", in the middle of the value, so a report quoting the text near the
  // damage would give part of it away.
  kiln::WriteFileAtomic(File(SavedData::SAVED_DATA_FILE), good.substr(0, good.find("hunter2") + 4));
  SavedData::Init();
  auto reports = server.Reports();
  // The path is static. It is cleared before the assertion below, which would leave the test at
  // once if it failed.
  AppConfig::packed_config_path.clear();
  ASSERT_EQ(reports.size(), 1u);
  // The position is the length of the cut file, where the text ran out.
  EXPECT_EQ(reports[0], "SavedData::GetSavedData: Failed To read " + File(SavedData::SAVED_DATA_FILE) +
                            " unexpected end of the text after byte " + std::to_string(good.find("hunter2") + 4));
  EXPECT_EQ(SavedData::GetString("secret"), "hunter2");  // the mirror is newer than the backup
  // The player's packed copy names a report server too.
  kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
  AppConfig::packed_config_path.clear();
  EXPECT_EQ(AppConfig::PackedEndpoints().report_server_url, "https://api.quorvik.example");
}

// The bytes are compared with the text that was meant to be written, so being readable as a store
// is not enough: the text with one more space still parses but is refused.
TEST_F(SavedDataFilesTest, AFileJustWrittenIsValidOnlyWhenItHoldsTheBytesWritten) {
  const std::string text = SavedDataFiles::GenerateJSON(Map({{"coins", "120"}, {"level", "3"}}));
  std::string changed = text;
  // Flips the lowest bit of the middle byte. The length stays the same, so a check of the size
  // alone would miss it.
  changed[changed.size() / 2] ^= 1;
  struct Case {
    const char* name;
    std::optional<std::string> on_disk;  // none: no file
    bool valid;
    const char* logged;
  } cases[] = {
      {"the same bytes", text, true, nullptr},
      {"cut short", text.substr(0, text.size() - 3), false, "the file does not hold the text written"},
      {"one byte changed", changed, false, "the file does not hold the text written"},
      {"longer", text + " ", false, "the file does not hold the text written"},
      {"empty", std::string(), false, "the file does not hold the text written"},
      {"missing", std::nullopt, false, "saved data doesn't exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = File("written.json");
    // Removes the previous case's file; otherwise the missing case would find one.
    std::remove(path.c_str());
    if (c.on_disk) ASSERT_TRUE(kiln::WriteFileAtomic(path, *c.on_disk));
    LogCapture log;
    EXPECT_EQ(SavedDataFiles::IsWrittenFileValid(path, text), c.valid);
    // At least one line, because a failure may be logged more than once; a valid file must log
    // none.
    if (c.logged) EXPECT_GE(log.Count(std::string("SavedData::IsJsonFileValid: ") + c.logged), 1);
    else EXPECT_EQ(log.Count("SavedData::IsJsonFileValid"), 0);
  }
}
