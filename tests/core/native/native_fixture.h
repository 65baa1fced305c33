#pragma once
// The kit's native layer in a fresh world: a fixed clock, the saved-data store in a temporary
// folder, the simulated Android environment switched on, and recording tools and browser
// libraries; every kit service back at its start. Tap() touches the screen through scripted
// input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/in_app_browser.h"
#include "core/kit_service.h"
#include "core/quor_tools.h"
#include "engine/android/android_environment.h"
#include "engine/android/browser_library.h"
#include "engine/android/tools_library.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/screen.h"
#include "engine/platform/tasks.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_raycaster.h"
#include "tests/core/log_capture.h"
#include "tests/core/store_fixture.h"

namespace QuorvikTest {

class NativeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    kiln::PlayerLoop::ResetAll();
    kiln::Input::ResetForTests();
    kiln::EventSystem::ResetForTests();
    kiln::UIRaycaster::Install();
    kiln::Physics2D::ResetForTests();
    kiln::Screen::ResetForTests();
    kiln::Application::SetIdentifier("com.quorvik.app.test");
    kiln::Time::UseFixedStep(1.0 / 60.0);
    kiln::Time::Reset();
    kiln::MainThread::SetMainThread();
    tools = std::make_shared<kiln::android::RecordingToolsLibrary>();
    browser = std::make_shared<kiln::android::RecordingBrowserLibrary>();
    kiln::android::ToolsLibrary::Set(tools);
    kiln::android::BrowserLibrary::Set(browser);
    kiln::android::AndroidEnvironment::SetPresent(true);
    Quorvik::KitServices::ResetAllForTests();  // the browser facade now talks to `browser`
    browser->ClearCalls();
  }
  void TearDown() override {
    kiln::ScriptedInput::SetActive(nullptr);
    browser->WaitIdle();
    kiln::MainThread::Drain();
    Quorvik::KitServices::ResetAllForTests();
    kiln::PlayerLoop::ResetAll();
    kiln::android::AndroidEnvironment::ResetForTests();
    Quorvik::KitServices::ResetAllForTests();  // the facade lets go of the recording browser
    kiln::android::ToolsLibrary::Set(nullptr);
    kiln::android::BrowserLibrary::Set(nullptr);
    StoreTest::TearDown();
  }

  static void Frames(int n) { kiln::PlayerLoop::Frames(n); }
  // Lets the browser's thread finish, then runs a frame so that its callbacks arrive.
  void Settle() {
    browser->WaitIdle();
    Frames(1);
    browser->WaitIdle();
    Frames(1);
  }
  // A scene with the tools facade on an object of this name.
  static Quorvik::QuorTools* LoadToolsScene(const std::string& object_name = "QuorTools", const std::string& scene = "first") {
    kiln::SceneManager::LoadSceneFromJson(
        {{"objects", kiln::Json::array({{{"name", object_name}, {"components", kiln::Json::array({{{"type", "QuorTools"}}})}}})}},
        scene);
    return Quorvik::QuorTools::instance();
  }
  // A tap at screen pixels (origin bottom-left), and the frames for it to land.
  static void Tap(float x, float y) {
    auto script = std::make_shared<kiln::ScriptedInput>();
    int frame = kiln::Time::frameCount() + 1;
    script->Load(nlohmann::ordered_json::array({{{"frame", frame}, {"type", "tap"}, {"x", x}, {"y", y}}}));
    kiln::ScriptedInput::SetActive(script);
    Frames(3);
  }

  std::shared_ptr<kiln::android::RecordingToolsLibrary> tools;
  std::shared_ptr<kiln::android::RecordingBrowserLibrary> browser;
  LogCapture log;
};

}  // namespace QuorvikTest
