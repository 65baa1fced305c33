// The log tabs: engine messages, pruning, pause, SDK rows by their switch, copy and save, the
// Versions rows; and the password never reaching a row, a copied text or a saved file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console_fixture.h"
#include "core/sdk_debug.h"
#include "engine/platform/debug.h"
#include "engine/ui/gui_utility.h"
#include "testertools/content_sdk_debugging.h"
#include "testertools/content_text.h"
#include "testertools/log_entry.h"
#include "testertools/package_version.h"
#include "testertools/sdk_debugging_entry.h"

namespace Quorvik::test {
namespace {

// Sends lines in through the engine log and the SDK log and reads them back as rows, as clipboard
// text and as a saved file. LogEntry::instances() holds the rows of all pages together, oldest
// first, so tests that care about one page filter by parent or by is_debug_log. Pages are opened
// by button index, 2 for the logs and 5 for the SDK rows, and only after the console is unlocked.
// Saving finishes in the background, so a test waits for the file writer and then runs frames
// before it looks at the result.
class LogTabsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    kiln::GUIUtility::ResetForTests();
    SDKDebugStore::ResetForTests();
    dc = MakeConsole();
    // A fatal failure here ends SetUp and skips the test body, so the null console is never
    // dereferenced.
    ASSERT_NE(dc, nullptr);
    logs = dc->console->content_logs;
  }
  kiln::GameObject* PageButton(ContentText* page, const char* name) {
    return page->transform()->Find(name)->gameObject();
  }
  // The menu toggle works both ways, so it is tapped only while the buttons are hidden; a second
  // tap would hide them again. The layout is brought up to date first because the tap aims at the
  // button's position.
  void OpenTab(int i) {
    if (!dc->console->buttons_enabled) TapOn(dc->consoleContainer->transform()->Find("MenuToggle")->gameObject());
    Canvas::UpdateAllLayouts();
    TapOn(dc->console->custom_tabs_buttons[i]);
  }
  // A file that cannot be opened gives an empty string.
  static std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  DebugConsole* dc = nullptr;
  ContentText* logs = nullptr;
};

TEST_F(LogTabsTest, EngineMessagesBecomeRowsWithTheirColourAndAreHeldToTheLimitWhileHidden) {
  // Counts are compared with this starting value, since making the console may already have logged
  // rows.
  int before = logs->rowCount();
  kiln::Debug::LogWarning("careful");
  ASSERT_EQ(logs->rowCount(), before + 1);
  LogEntry* row = LogEntry::instances().back();
  EXPECT_EQ(row->short_text, "careful");
  // rfind with position 0 is a prefix test: the full text starts with the message on a line of its
  // own.
  EXPECT_EQ(row->full_text.rfind("careful\n", 0), 0u);
  EXPECT_EQ(row->text->color, logs->log_colors[2]);
  // The console is closed and the tab hidden: still no more than 50 rows.
  for (int i = 0; i < 60; ++i) kiln::Debug::Log("m" + std::to_string(i));
  // The oldest rows go first: after m0 to m59 the newest is still m59, and everything before m10
  // has been dropped.
  EXPECT_EQ(logs->rowCount(), 50);
  EXPECT_EQ(LogEntry::instances().back()->short_text, "m59");
}

TEST_F(LogTabsTest, LongLinesFoldToAHundredCharactersAndATapUnfolds) {
  kiln::Debug::Log(std::string(150, 'x'));
  LogEntry* row = LogEntry::instances().back();
  // 150 characters become the first 100 and three dots; the whole line stays in full_text.
  EXPECT_EQ(row->short_text, std::string(100, 'x') + "...");
  Unlock(dc);
  OpenTab(2);
  PlayerLoop::Frames(2);
  TapOn(row->gameObject());
  EXPECT_TRUE(row->show_full);
  EXPECT_EQ(row->text->text, row->full_text);
  row->OnTap();
  EXPECT_EQ(row->text->text, row->short_text);
}

// The pause is one state shared by both pages. The tap on the logs page sets it, and the later tap
// on the SDK page's button clears it, which is why that button reads "Pause Logs" afterwards and
// "kept" gets a row.
TEST_F(LogTabsTest, PauseStopsEngineRowsButNotSDKRows) {
  Unlock(dc);
  OpenTab(2);
  TapOn(PageButton(logs, "Pause Logs"));
  EXPECT_EQ(logs->stop_button_text->text, "Continue Logs");
  int before = logs->rowCount();
  kiln::Debug::Log("dropped");
  EXPECT_EQ(logs->rowCount(), before);
  ContentText* sdk = dc->console->content_sdk_debugging_logs;
  SDKDebug::Log(SDKDebug::ServiceName{}, "sdk line");
  OpenTab(5);
  EXPECT_EQ(sdk->rowCount(), 1);
  TapOn(PageButton(sdk, "Pause Logs"));
  EXPECT_EQ(sdk->stop_button_text->text, "Pause Logs");
  kiln::Debug::Log("kept");
  // One more row, not two: a message that arrives during the pause is discarded and is not
  // replayed later.
  EXPECT_EQ(logs->rowCount(), before + 1);
}

TEST_F(LogTabsTest, SDKRowsComeOldestFirstAndFollowTheirServiceSwitch) {
  auto service = SDKDebug::ServiceName{};
  auto entry = SDKDebuggingEntry::Create(service);
  // A click flips the switch, so it is made only if the service is on; otherwise it would turn the
  // service on.
  if (entry->isEnabled) entry->OnClick();  // switched off
  for (const char* m : {"one", "two", "three"}) SDKDebug::Log(service, m);
  Unlock(dc);
  OpenTab(5);
  ContentText* sdk = dc->console->content_sdk_debugging_logs;
  ASSERT_EQ(sdk->rowCount(), 3);
  // Opening the tab turns the waiting lines into rows and empties the queue.
  EXPECT_TRUE(ContentSDKDebugging::logQueue().empty());
  std::vector<LogEntry*> rows;
  for (LogEntry* e : LogEntry::instances())
    if (e->is_debug_log) rows.push_back(e);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->short_text, "one");
  EXPECT_EQ(rows[2]->short_text, "three");
  // A line from a switched-off service still gets its row; the row is only inactive. The copied
  // text below therefore still starts with "one".
  EXPECT_FALSE(rows[0]->gameObject()->activeSelf());
  EXPECT_EQ(ContentText::GetDebugLogsText().find("one\n"), 0u);
}

TEST_F(LogTabsTest, VersionRowsOnePerProvider) {
  ContentText* versions = dc->console->content_versions;
  ASSERT_EQ(versions->rowCount(), static_cast<int>(PackageVersions::All().size()));
  std::vector<LogEntry*> rows;
  for (LogEntry* e : LogEntry::instances())
    if (e->transform()->parent() == versions->transform_content_list) rows.push_back(e);
  EXPECT_EQ(rows[0]->full_text, "Vellum  Package: 1.1.39 May 04, 2023\n");
  // The folded text is the first line without its newline; the Mediation row below keeps its SDK
  // version on a second line that shows only in full.
  EXPECT_EQ(rows[0]->short_text, "Vellum  Package: 1.1.39 May 04, 2023");
  EXPECT_EQ(rows[2]->short_text, "Mediation Package: 1.1.57 May 04, 2023");
  EXPECT_NE(rows[2]->full_text.find("\nMediation SDK: 7.3.0.1 \n"), std::string::npos);
}

TEST_F(LogTabsTest, PackageVersionTexts) {
  struct Case {
    PackageVersion v;
    std::string text;
  };
  // The day is padded to two digits and the month spelled out. Without a date the space after the
  // version stays, as in "B: 2 ".
  for (const Case& c : {Case{{"A", "1", CalendarDate{2022, 7, 4}}, "A: 1 July 04, 2022"},
                        Case{{"B", "2"}, "B: 2 "}, Case{{"C", "3", CalendarDate{2023, 12, 31}}, "C: 3 December 31, 2023"}})
    EXPECT_EQ(c.v.ToString(), c.text);
  EXPECT_EQ(PackageVersion("QuorvikBasePackage", "1").GetFormattedName(), "Quorvik Base  Package");
}

TEST_F(LogTabsTest, SaveWritesVersionsLogsAndStatusRowsToTheNamedFile) {
  Unlock(dc);
  OpenTab(2);
  kiln::Debug::Log("before save");
  TapOn(PageButton(logs, "Save"));
  ASSERT_TRUE(FileWrapper::WaitForIdle(5));
  PlayerLoop::Frames(3);
  std::string found;
  // Keeps the last name it meets, which is the saved file because the folder holds just that one.
  for (const auto& f : std::filesystem::directory_iterator(root + "/data")) found = f.path().filename().string();
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.rfind("_" + kiln::Application::identifier() + "_", 0), 0u);
  EXPECT_EQ(found.substr(found.size() - 9), "_logs.txt");
  std::string text = ReadAll(root + "/data/" + found);
  size_t v = text.find("Vellum  Package"), b = text.find("before save"), s = text.find("AdServices.state: ");
  EXPECT_LT(v, b);
  // A missing status row would give npos, the largest size_t, and pass this comparison, so its
  // presence is checked separately below. A missing version or log line already fails one of the
  // two comparisons.
  EXPECT_LT(b, s);
  EXPECT_NE(s, std::string::npos);
  EXPECT_EQ(LogEntry::instances().back()->short_text.rfind("Logs were saved in: ", 0), 0u);
  TapOn(PageButton(logs, "Copy"));
  EXPECT_NE(kiln::GUIUtility::systemCopyBuffer().find("before save"), std::string::npos);
}

TEST_F(LogTabsTest, ThePasswordNeverReachesARowACopyOrASavedFile) {
  std::vector<std::string> engine_lines;
  // Catches engine messages as they are logged, including those that never become a row.
  int hook = kiln::Debug::AddLogHook([&](kiln::LogType, const std::string& m) { engine_lines.push_back(m); });
  Unlock(dc);
  TypeLine(dc, kPassword);
  TypeLine(dc, kPassword + " again");  // not the password: an unknown command, by its first word
  OpenTab(2);
  TapOn(PageButton(logs, "Copy"));
  TapOn(PageButton(logs, "Save"));
  ASSERT_TRUE(FileWrapper::WaitForIdle(5));
  PlayerLoop::Frames(3);
  // The hook writes into a local vector, so it has to go before that vector does.
  kiln::Debug::RemoveLogHook(hook);
  EXPECT_TRUE(dc->console_active());
  for (LogEntry* e : LogEntry::instances()) EXPECT_EQ(e->full_text.find(kPassword), std::string::npos) << e->full_text;
  for (const std::string& l : engine_lines) EXPECT_EQ(l.find(kPassword), std::string::npos) << l;
  EXPECT_EQ(kiln::GUIUtility::systemCopyBuffer().find(kPassword), std::string::npos);
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(root + "/data")) {
    ++files;
    EXPECT_EQ(ReadAll(f.path().string()).find(kPassword), std::string::npos);
  }
  // Proves that the loop above really read a file.
  EXPECT_EQ(files, 1);
  EXPECT_EQ(kiln::PlayerPrefs::GetString(DebugConsole::KEY_SAVED_STATE).find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace Quorvik::test
