// The default debug console on a 640 x 480 landscape screen, driven by scripted taps and typed
// text; the password digest is set for the test, the saved data and the data folder are new.
#pragma once

#include <filesystem>
#include <string>

#include "core/file_wrapper.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"
#include "tests/engine/ui/ui_play_fixture.h"
#include "tests/support/temp_folder.h"
#include "testertools/action_button.h"
#include "testertools/console.h"
#include "testertools/console_key.h"
#include "testertools/debug_console.h"

namespace Quorvik::test {

using kiln::Canvas;
using kiln::PlayerLoop;

// Runs the debug console on scripted input. SetUp gives each test its own folder for data and
// preferences and a password digest made from this text; a test then makes the console with
// MakeConsole, opens it with Unlock and enters commands with TypeLine. Taps and lines are short
// JSON scripts whose frame numbers start again with each Play, which runs a little past the last
// event.
inline const std::string kPassword = "open sesame 42";

class ConsoleTest : public kiln::test::UIPlayTest {
 protected:
  void SetUp() override {
    UIPlayTest::SetUp();
    screen = std::make_shared<kiln::RenderTexture>(640, 480);
    kiln::RenderTexture::SetScreen(screen);
    kiln::Screen::SetSize(640, 480);
    root = kiln::test::NewTempFolder("console");
    std::filesystem::create_directories(root + "/data");
    kiln::Application::SetPersistentDataPath(root + "/data");
    kiln::PlayerPrefs::SetStorePath(root + "/prefs.json");
    kiln::PlayerPrefs::DeleteAll();
    ConsoleKey::SetForTests(PasswordDigest(kPassword));
    ActionButton::Reset();
    canvas = MakeCanvas();
  }
  void TearDown() override {
    // Pending file work should end before its folder is deleted below; the wait is bounded.
    FileWrapper::WaitForIdle(5);
    PlayerLoop::Frames(1);
    UIPlayTest::TearDown();
    ConsoleKey::ResetForTests();
    ActionButton::Reset();
    kiln::PlayerPrefs::SetStorePath(root + "/unused.json");
    std::filesystem::remove_all(root);
  }

  DebugConsole* MakeConsole() {
    DebugConsole* dc = DebugConsole::CreateDefault(canvas->gameObject());
    PlayerLoop::Frames(2);
    return dc;
  }

  static kiln::Vector2 Centre(kiln::GameObject* go) {
    kiln::Vector3 c[4];
    go->GetComponent<kiln::RectTransform>()->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their mean is the middle.
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  static std::string Tap(kiln::Vector2 p, int frame) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "type": "tap", "x": )" + std::to_string(p.x) +
           R"(, "y": )" + std::to_string(p.y) + "}";
  }
  // `n` taps at `p`, two frames apart.
  static void Taps(kiln::Vector2 p, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + Tap(p, 1 + 2 * i);
    // Taps fall on frames 1, 3, 5 and so on; seven end at 13, and 15 frames are played.
    Play(s + "]", 2 * n + 1);
  }
  void TapOn(kiln::GameObject* go) { Taps(Centre(go), 1); }
  kiln::Vector2 TapArea() { return {620, 460}; }
  // Focuses the command line, types `text` and presses Return.
  void TypeLine(DebugConsole* dc, const std::string& text) {
    // Going through the JSON library's dump escapes quotes and backslashes, so such text does not
    // break the script.
    nlohmann::json t = text;
    Play("[" + Tap(Centre(dc->input), 1) + R"(, {"frame": 3, "type": "text", "text": )" + t.dump() +
             R"(}, {"frame": 5, "type": "key", "key": "Return"}])",
         7);
  }
  void Unlock(DebugConsole* dc) {
    // Seven taps on the corner area come first; only then is the password typed into the command
    // line.
    Taps(TapArea(), 7);
    PlayerLoop::Frames(1);
    TypeLine(dc, kPassword);
  }

  std::string root;
  kiln::Canvas* canvas = nullptr;
};

}  // namespace Quorvik::test
