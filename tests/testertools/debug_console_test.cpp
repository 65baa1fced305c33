// The console's unlock (gesture, password, wrong password, time-out, no key), its commands and
// its tab host, through scripted taps and typed text.
#include <gtest/gtest.h>

#include "ads/ad_console_hook.h"
#include "console_fixture.h"
#include "testertools/content_ads.h"
#include "testertools/content_text.h"
#include "testertools/log_entry.h"

namespace Quorvik::test {
namespace {

// Takes the console through its states by scripted input: locked, with the unlock field showing,
// open, and closed again. Tests check the field and window objects along with the console's own
// flags, and some also check the open state saved in PlayerPrefs, which a new console reads when
// it is made. This helper returns the full texts on the Logs page, oldest first, and leaves out
// rows of other pages; it needs a living console. Command tests take its size beforehand and look
// only at what was added after that.
std::vector<std::string> LogRows() {
  std::vector<std::string> rows;
  DebugConsole* dc = DebugConsole::instance();
  for (LogEntry* e : LogEntry::instances())
    if (e->transform()->parent() == dc->console->content_logs->transform_content_list) rows.push_back(e->full_text);
  return rows;
}

TEST_F(ConsoleTest, DigestIsLowercaseHexOfSha512) {
  // "abc" is the standard example message for SHA-512, so the expected value does not come from
  // this program.
  EXPECT_EQ(PasswordDigest("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
            "454d4423643ce80e2a9ac94fa54ca49f");
  // 512 bits are 64 bytes, or 128 hex digits, for empty input too. An empty line therefore never
  // has an empty digest.
  EXPECT_EQ(PasswordDigest("").size(), 128u);
}

TEST_F(ConsoleTest, SevenTapsInsideShowTheMaskedFieldAndThePasswordOpens) {
  DebugConsole* dc = MakeConsole();
  ASSERT_NE(dc, nullptr);
  EXPECT_FALSE(dc->input->activeSelf());
  EXPECT_FALSE(dc->consoleContainer->activeSelf());
  // Six inside, one outside: the count starts again; seven more show the field.
  Taps(TapArea(), 6);
  // A tap outside the area throws away the six already counted, so all seven are needed again.
  Taps({100, 100}, 1);
  PlayerLoop::Frames(1);
  EXPECT_FALSE(dc->input_active());
  Taps(TapArea(), 7);
  PlayerLoop::Frames(1);
  EXPECT_TRUE(dc->input_active());
  EXPECT_TRUE(dc->input->activeSelf());
  // The seventh tap also sets the count back to zero, so the next unlock starts afresh.
  EXPECT_EQ(ActionButton::actions_couted(), 0);
  // The locked field masks what is typed.
  Play("[" + Tap(Centre(dc->input), 1) + R"(, {"frame": 3, "type": "text", "text": "open"}])", 5);
  EXPECT_EQ(dc->input_field->textComponent->text, "****");
  // Typed text is added to the "open" already there, so the two parts together make the password
  // line that Return submits.
  Play(R"([{"frame": 1, "type": "text", "text": " sesame 42"}, {"frame": 3, "type": "key", "key": "Return"}])", 5);
  EXPECT_TRUE(dc->console_active());
  EXPECT_TRUE(dc->consoleContainer->activeSelf());
  EXPECT_EQ(kiln::PlayerPrefs::GetInt(DebugConsole::KEY_SAVED_STATE), 1);
  // The field stops masking once the console is open, so the password must be gone from it by then
  // or it would be readable.
  EXPECT_EQ(dc->input_field->text(), "");
  // Open, it is the plain command line.
  Play("[" + Tap(Centre(dc->input), 1) + R"(, {"frame": 3, "type": "text", "text": "hel"}])", 5);
  EXPECT_EQ(dc->input_field->textComponent->text, "hel");
}

TEST_F(ConsoleTest, WrongPasswordOrNoKeyClosesTheField) {
  struct Case {
    const char* name;
    std::string key;
    std::string line;
  };
  // With an empty key nothing opens the console, neither the right password nor an empty line,
  // which a plain comparison with the key would accept.
  for (const Case& c : {Case{"wrong password", PasswordDigest(kPassword), "open sesame"},
                        Case{"no key", "", kPassword}, Case{"empty line vs no key", "", ""}}) {
    SCOPED_TRACE(c.name);
    // Set before the console is made, as each case needs its own key.
    ConsoleKey::SetForTests(c.key);
    DebugConsole* dc = MakeConsole();
    Taps(TapArea(), 7);
    PlayerLoop::Frames(1);
    ASSERT_TRUE(dc->input_active());
    TypeLine(dc, c.line);
    EXPECT_FALSE(dc->console_active());
    EXPECT_FALSE(dc->input_active());
    EXPECT_FALSE(dc->input->activeSelf());
    // Only one console can exist at a time, so this one must be gone at once for the next case to
    // get its own.
    kiln::DestroyImmediate(dc->gameObject());
  }
}

TEST_F(ConsoleTest, TheFieldClosesAfterFifteenRealSecondsEvenWhilePaused) {
  DebugConsole* dc = MakeConsole();
  // Game time stands still from here, so only a timer running on real time can close the field.
  kiln::Time::SetTimeScale(0);
  Taps(TapArea(), 7);
  // At 60 frames a second this is 840 frames, or 14 s; the 120 frames after it reach 16 s, past
  // the limit of 15.
  PlayerLoop::Frames(60 * 14);
  EXPECT_TRUE(dc->input_active());
  PlayerLoop::Frames(60 * 2);
  EXPECT_FALSE(dc->input_active());
  EXPECT_FALSE(dc->input->activeSelf());
  // The time scale is static and would slow nothing but stop everything in the tests that follow.
  kiln::Time::SetTimeScale(1);
}

TEST_F(ConsoleTest, CommandsOnTheOpenAndTheLockedConsole) {
  DebugConsole* dc = MakeConsole();
  int performance = 0;
  // Registered twice on purpose: the second registration replaces the first, and the count would
  // be -1 if the old handler still ran. The last argument lets the command run while the console
  // is locked.
  DebugConsole::AddCommand("performance", "old", [&](const std::string&) { performance = -1; }, true);
  DebugConsole::AddCommand("performance", "Performance pop-up", [&](const std::string& l) {
    ++performance;
    // The handler gets the whole line, not just what follows the command name.
    EXPECT_EQ(l, "performance on");
  }, true);
  // Locked: a locked command runs and leaves the field up; "help" closes it.
  Taps(TapArea(), 7);
  PlayerLoop::Frames(1);
  TypeLine(dc, "performance on");
  EXPECT_EQ(performance, 1);
  EXPECT_TRUE(dc->input_active());
  // "help" is not open to a locked console, so it is treated like a wrong password.
  TypeLine(dc, "help");
  EXPECT_FALSE(dc->input_active());

  Unlock(dc);
  ASSERT_TRUE(dc->console_active());
  size_t before = LogRows().size();
  TypeLine(dc, "help me please");
  TypeLine(dc, "nope 1 2");
  TypeLine(dc, " help");
  std::vector<std::string> rows = LogRows();
  // Three lines give two rows. The command is the text before the first space, so "help me please"
  // lists the commands, "nope 1 2" is reported as 'nope', and " help" has an empty command and
  // adds nothing.
  ASSERT_EQ(rows.size(), before + 2);
  EXPECT_EQ(rows[before],
            "List of all available commands:\n'close' - Closes console\n'help' - List of all commands\n"
            "'performance' - Performance pop-up");
  EXPECT_EQ(rows[before + 1], "Command 'nope' not found, use 'help' to get all commands");
  TypeLine(dc, "close");
  EXPECT_FALSE(dc->console_active());
  EXPECT_FALSE(dc->consoleContainer->activeSelf());
  EXPECT_EQ(kiln::PlayerPrefs::GetInt(DebugConsole::KEY_SAVED_STATE), 0);
}

TEST_F(ConsoleTest, TheSavedOpenStateReopensTheConsole) {
  // Written before the console is made, because the state is read at that point; no password is
  // asked for.
  kiln::PlayerPrefs::SetInt(DebugConsole::KEY_SAVED_STATE, 1);
  DebugConsole* dc = MakeConsole();
  EXPECT_TRUE(dc->console_active());
  EXPECT_TRUE(dc->input->activeSelf());
}

TEST_F(ConsoleTest, MenuButtonsSwitchTabs) {
  DebugConsole* dc = MakeConsole();
  Unlock(dc);
  Console* c = dc->console;
  ASSERT_EQ(c->custom_tabs.size(), 9u);
  EXPECT_FALSE(c->custom_tabs_buttons[0]->activeSelf());
  TapOn(dc->consoleContainer->transform()->Find("MenuToggle")->gameObject());
  ASSERT_TRUE(c->buttons_enabled);
  Canvas::UpdateAllLayouts();
  // Goes backwards as well as forwards, and looks at all nine pages each time, so a page left on
  // by the previous tap is caught.
  for (int i : {2, 1, 8}) {
    TapOn(c->custom_tabs_buttons[i]);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(c->custom_tabs[j]->activeSelf(), j == i) << i << " " << j;
  }
  EXPECT_EQ(c->custom_tabs[2]->name, "Tab-Logs");
  EXPECT_EQ(c->custom_tabs_buttons[2]->name, "Button-Logs");
  // The menu toggle hides the buttons and the pages.
  TapOn(dc->consoleContainer->transform()->Find("MenuToggle")->gameObject());
  EXPECT_FALSE(c->custom_tabs[8]->activeSelf());
  EXPECT_FALSE(c->custom_tabs_buttons[8]->activeSelf());
}

TEST_F(ConsoleTest, AddedAndRemovedTabsAndTheMenuLayout) {
  kiln::Screen::SetSize(480, 640);  // portrait: four cells a row
  DebugConsole* dc = MakeConsole();
  Console* c = dc->console;
  c->UpdateSizes(false);
  // constraintCount is the number of rows: 9 tabs at four a row need 3. The count stays 3 up to 12
  // tabs, the thirteenth ("E4") makes it 4, and removing that one brings it back to 3.
  EXPECT_EQ(c->navigation_menu_layout->constraintCount, 3);
  EXPECT_NEAR(c->custom_tabs[0]->GetComponent<kiln::RectTransform>()->offsetMax().y, -193.2f, 1e-3);
  kiln::GameObject* extra = DebugConsole::AddTab("Extra", nullptr);
  EXPECT_EQ(c->navigation_menu_layout->constraintCount, 3);
  for (const char* n : {"E2", "E3", "E4"}) DebugConsole::AddTab(n, nullptr);
  EXPECT_EQ(c->navigation_menu_layout->constraintCount, 4);
  DebugConsole::RemoveTab("E4");
  EXPECT_EQ(c->navigation_menu_layout->constraintCount, 3);
  EXPECT_EQ(c->custom_tabs.size(), 12u);
  // An unknown name is ignored.
  DebugConsole::RemoveTab("missing");
  EXPECT_EQ(c->custom_tabs.size(), 12u);
  EXPECT_EQ(extra->name, "Tab-Extra");
}

TEST_F(ConsoleTest, OneConsoleServesTheRun) {
  DebugConsole* dc = MakeConsole();
  EXPECT_EQ(DebugConsole::CreateDefault(canvas->gameObject()), nullptr);
  EXPECT_EQ(DebugConsole::instance(), dc);
}

TEST_F(ConsoleTest, TheAdHookSeesTheConsoleAndItsLastAd) {
  // Even without a console Current() returns a hook, which then answers that none exists.
  EXPECT_FALSE(AdConsoleHook::Current()->Exists());
  DebugConsole* dc = MakeConsole();
  auto hook = AdConsoleHook::Current();
  EXPECT_TRUE(hook->Exists());
  EXPECT_FALSE(hook->IsOpen());
  Unlock(dc);
  // The same hook object now answers differently, so it asks the console at each call and does not
  // keep the earlier answer.
  EXPECT_TRUE(hook->IsOpen());
  hook->UpdateLastAdInfo("net", "video", true);
  EXPECT_EQ(dc->console->content_ads->last_ad_info,
            "Last completed ad info:\nAd network: net\nAd type: video\nReward given: True\n");
}

}  // namespace
}  // namespace Quorvik::test
