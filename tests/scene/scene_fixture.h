// A world with a fixed clock, a fresh saved-data store in a temporary folder and the scenes of
// tests/scene/fixtures as the build list; the scene framework's statics start empty.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"
#include "scene/kit_services.h"
#include "scene/loader.h"
#include "scene/scene_status_list.h"
#include "scene/template.h"
#include "tests/engine/core/fixture.h"

namespace VellumTest {

inline std::string NewTempFolder(const std::string& tag) { return kiln::test::NewTempFolder("vellum_" + tag); }

class SceneTest : public kiln::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root = NewTempFolder("scene");
    kiln::Application::ResetForTests();
    kiln::Application::SetPersistentDataPath(root + "/data");
    std::filesystem::create_directories(root + "/data");
    kiln::PlayerPrefs::SetStorePath(root + "/prefs/player_prefs.json");
    kiln::Culture::SetCurrent(kiln::Culture::Invariant());
    kiln::Screen::SetSize(1024, 768);
    Quorvik::SavedDataFiles::SetErrorReportServer("");
    Quorvik::KitServices::ResetAllForTests();
    Quorvik::SavedData::Init();
    kiln::Application::SetDataPath(dataFolder());
    ASSERT_TRUE(kiln::SceneManager::LoadBuildList());
    Vellum::GameManager::ResetStatics();
    Vellum::SceneStatusList::ResetForTests();
    Vellum::KitServices::ResetHooks();
  }
  void TearDown() override {
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    Vellum::SceneStatusList::ResetForTests();
    Vellum::KitServices::ResetHooks();
    Quorvik::SavedDataFiles::WaitForPendingSaves(10);
    Quorvik::KitServices::ResetAllForTests();
    kiln::Application::ResetForTests();
    std::filesystem::remove_all(root);
    WorldTest::TearDown();
  }
  virtual std::string dataFolder() const { return std::string(KILN_SOURCE_DIR) + "/tests/scene/fixtures"; }

  // One frame. A scene file being read on a worker gets a moment to finish before the next
  // frame, so that loads reach 90 % within a frame or two of the fixed clock.
  void Frame() {
    kiln::PlayerLoop::Frame();
    std::vector<std::shared_ptr<kiln::AsyncOperation>> ops = {Vellum::GameManager::s_currentSceneOperation};
    for (Vellum::Loader* l : kiln::FindObjectsOfType<Vellum::Loader>()) ops.push_back(l->asyncOperation);
    for (const auto& op : ops)
      if (op && !op->isDone() && op->progress() > 0 && op->progress() < 0.9f)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the next frame picks the result up
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until pred holds (at most max); the number of frames run, or -1.
  int FramesUntil(const std::function<bool()>& pred, int max = 600) {
    for (int i = 0; i < max; ++i) {
      if (pred()) return i;
      Frame();
    }
    return pred() ? max : -1;
  }
  static std::string ActiveName() {
    kiln::Scene* s = kiln::SceneManager::GetActiveScene();
    return s ? s->name : "";
  }
  // Loads the build scene now and runs its first frame.
  void Open(const std::string& name) {
    ASSERT_NE(kiln::SceneManager::LoadSceneNow(kiln::SceneManager::GetBuildIndexByName(name)), nullptr) << name;
    Frame();
  }
  // Frames until the scene `name` is active, its objects have started and the screen is clear
  // (no load, no fade).
  int SettleIn(const std::string& name, int max = 600) {
    int n = FramesUntil([&] {
      auto* gm = Vellum::GameManager::instance();
      auto* o = gm ? gm->fadeOverlay() : nullptr;
      return ActiveName() == name && !Vellum::GameManager::s_isLoadingScene && !kiln::SceneManager::loading() &&
             (!o || (o->isIdle() && o->alpha() <= 0));
    }, max);
    if (n >= 0) Frame();
    return n;
  }

  std::string root;
};

}  // namespace VellumTest
