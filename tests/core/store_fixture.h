#pragma once
// A saved-data store in a fresh temporary data folder, with its preferences file in a folder of
// its own (as on a device, where the preferences do not move with the data folder), a fixed
// clock and a recording analytics sink. Restart() simulates the next run of the game.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/temp_folder.h"
#include "core/analytics_event_sink.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"
#include "engine/routine/time.h"

namespace QuorvikTest {

inline std::string NewTempFolder(const std::string& tag) { return kiln::test::NewTempFolder("quorvik_" + tag); }

inline std::string ReadText(const std::string& path) {
  std::string text;
  kiln::ReadFile(path, text);
  return text;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = NewTempFolder("store");
    data = root + "/data";
    std::filesystem::create_directories(data);
    kiln::Application::ResetForTests();
    kiln::Application::SetPersistentDataPath(data);
    kiln::Application::SetVersion("1.2.3");
    kiln::PlayerPrefs::SetStorePath(root + "/prefs/player_prefs.json");
    kiln::Culture::SetCurrent(kiln::Culture::Invariant());
    kiln::Time::UseFixedStep(0.1);
    kiln::Time::Reset();
    sink = std::make_shared<Quorvik::RecordingAnalyticsSink>();
    Quorvik::AnalyticsEventSink::Set(sink);
    Quorvik::SavedDataFiles::SetErrorReportServer("");
    Quorvik::SavedData::ResetForTests();
  }
  void TearDown() override {
    Quorvik::SavedDataFiles::WaitForPendingSaves(10);
    Quorvik::SavedData::ResetForTests();
    Quorvik::AnalyticsEventSink::Set(nullptr);
    kiln::Application::ResetForTests();
    kiln::PlayerPrefs::SetStorePath(root + "/unused_prefs.json");
    kiln::Time::UseRealClock();
    std::filesystem::remove_all(root);
  }

  // The end of this run and the start of the next: writes land, memory is forgotten, and the
  // store is read again from disk.
  void Restart() {
    Finish();
    Quorvik::SavedData::Init();
  }
  // Lets queued writes land and forgets everything held in memory.
  void Finish() {
    ASSERT_TRUE(Quorvik::SavedDataFiles::WaitForPendingSaves(10));
    kiln::PlayerPrefs::Reload();
    Quorvik::SavedData::initialized = false;
  }
  void Wait() { ASSERT_TRUE(Quorvik::SavedDataFiles::WaitForPendingSaves(10)); }

  std::string File(const char* name) const { return data + "/" + name; }
  std::string MainText() const { return ReadText(File(Quorvik::SavedData::SAVED_DATA_FILE)); }
  // The pairs of one store file as a map ("" for a missing key).
  std::string ValueIn(const char* file, const std::string& key) const {
    auto record = Quorvik::SavedDataFiles::ReadSavedData(File(file));
    if (!record) return "<unreadable>";
    auto map = record->ToDictionary();
    const std::string* v = map.Find(key);
    return v ? *v : "<missing>";
  }
  std::vector<std::string> RecoveryCauses() const {
    std::vector<std::string> causes;
    for (const auto& e : sink->events())
      if (e.name == "saved_data_recovered") causes.push_back(e.parameters.at(0).second);
    return causes;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      kiln::Time::BeginFrame();
      Quorvik::SavedData::Update();
    }
  }

  std::string root, data;
  std::shared_ptr<Quorvik::RecordingAnalyticsSink> sink;
};

}  // namespace QuorvikTest
