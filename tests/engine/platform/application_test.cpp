/*
 * Checks the process-wide state behind Application and Screen: values set through static calls,
 * paths worked out from them, and listeners called when an event is raised. Because that state
 * outlives a single test, the Application cases share a fixture that resets it before and after
 * each one, while the Screen case resets it by hand at both ends. One case also replaces HOME for
 * the whole process and puts it back at the end.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "temp_dir.h"

namespace kiln {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps a case independent of what ran before it and drops listeners
  // that captured its locals by reference.
  void SetUp() override { Application::ResetForTests(); }
  void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, Defaults) {
  EXPECT_EQ(Application::platform(), "Desktop");
  EXPECT_FALSE(Application::isAndroid());
  EXPECT_EQ(Application::systemLanguage(), "English");
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::streamingAssetsPath(), "assets/StreamingAssets");
  Application::SetPlatform("Android");
  EXPECT_TRUE(Application::isAndroid());
  Application::SetDataPath("/game/data");
  EXPECT_EQ(Application::streamingAssetsPath(), "/game/data/StreamingAssets");
  Application::ResetForTests();
  EXPECT_EQ(Application::platform(), "Desktop");
}

TEST_F(ApplicationTest, PersistentDataPathIsUnderHomeAndCannotEscapeIt) {
  test::TempDir home;
  const char* old = std::getenv("HOME");
  // Copied at once because setenv may invalidate the pointer from getenv; afterwards old serves
  // only to tell whether HOME was set.
  std::string saved = old ? old : "";
  ::setenv("HOME", home.path().c_str(), 1);
  Application::SetIdentifier("com.example.kids");
  EXPECT_EQ(Application::persistentDataPath(), home / ".local/share/kiln/com.example.kids");
  EXPECT_TRUE(FileExists(home / ".local/share/kiln/com.example.kids"));
  // Each slash becomes an underscore, so the identifier stays a single folder name below kiln.
  Application::SetIdentifier("../../etc");
  EXPECT_EQ(Application::persistentDataPath(), home / ".local/share/kiln/.._.._etc");
  // Has no slash to replace and would still name the parent folder, so the path falls back to
  // default.
  Application::SetIdentifier("..");
  EXPECT_EQ(Application::persistentDataPath(), home / ".local/share/kiln/default");
  if (old) ::setenv("HOME", saved.c_str(), 1);
  else ::unsetenv("HOME");
}

TEST_F(ApplicationTest, EventsReachListenersUntilRemoved) {
  std::vector<std::string> events;
  int pause = Application::AddPauseListener([&](bool p) { events.push_back(p ? "pause" : "resume"); });
  Application::AddFocusListener([&](bool f) { events.push_back(f ? "focus" : "blur"); });
  Application::AddQuitListener([&] { events.push_back("quit"); });
  Application::RaisePause(true);
  Application::RaiseFocus(false);
  Application::RemoveListener(pause);
  Application::RaisePause(false);
  EXPECT_TRUE(Application::isFocused() == false);
  Application::Quit();
  Application::Quit();  // raised once only
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "blur", "quit"}));
}

TEST_F(ApplicationTest, ResetDropsListenersAndOldIdsStayHarmless) {
  int calls = 0;
  int stale = Application::AddQuitListener([&] { ++calls; });
  Application::ResetForTests();
  int fresh = Application::AddQuitListener([&] { ++calls; });
  // If ids were reused after a reset, removing the stale one would drop the fresh listener and
  // calls would stay 0.
  EXPECT_NE(stale, fresh);
  Application::RemoveListener(stale);
  Application::RaiseQuit();
  EXPECT_EQ(calls, 1);
}

TEST(Screen, DefaultsAndSafeAreaFollowingTheSize) {
  Screen::ResetForTests();
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Screen::height(), 768);
  Screen::SetSize(800, 1280);
  auto area = Screen::safeArea();
  EXPECT_EQ(area.w, 800);
  EXPECT_EQ(area.h, 1280);
  Screen::SetSafeArea(0, 40, 800, 1200);
  Screen::SetSize(1024, 768);
  EXPECT_EQ(Screen::safeArea().y, 40);  // an explicit safe area stays
  Screen::ResetForTests();
}

}  // namespace
}  // namespace kiln
