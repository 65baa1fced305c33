/*
 * Turns the snapshot controller's events into plain values that a test can compare: message texts,
 * names of deleted snapshots and a failure count. The controller is used through static calls, so
 * it is reset before the handlers are added and again after the test, because the handlers point
 * to this fixture. The helpers work on files below the data folder or start a store with one saved
 * value.
 */
#pragma once
// A saved-data store in a fresh data folder, with the snapshot controller's events recorded.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/log_capture.h"
#include "tests/core/store_fixture.h"
#include "testertools/game_snapshot_controller.h"

namespace QuorvikTest {

class SnapshotTest : public StoreTest {
 protected:
  using Controller = Quorvik::SavedDataManager::GameSnapshotController;
  void SetUp() override {
    StoreTest::SetUp();
    Controller::ResetForTests();
    Controller::MessageEvent.Add([this](const Controller::Message& m) { messages.push_back(m.text); });
    // Goes into the same list as the normal messages, so their order is kept; the prefix tells the
    // two apart.
    Controller::NotAuthenticatedActionEvent.Add(
        [this](const Controller::Message& m) { messages.push_back("[auth] " + m.text); });
    Controller::FailedCommunicatingWithServerEvent.Add([this] { ++failures; });
    Controller::OnSnapshotDeletedEvent.Add(
        [this](const Quorvik::SavedDataManager::GameSnapshot& s) { deleted.push_back(s.name); });
  }
  void TearDown() override {
    Controller::ResetForTests();
    StoreTest::TearDown();
  }
  void Put(const std::string& relative, const std::string& text) {
    std::string path = data + "/" + relative;
    // An output stream does not create missing folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Get(const std::string& relative) { return ReadText(data + "/" + relative); }
  bool Has(const std::string& relative) { return std::filesystem::exists(data + "/" + relative); }
  // Files below a folder, relative, sorted ("" when missing).
  std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
      if (e.is_regular_file()) out.push_back(std::filesystem::path(e.path()).lexically_relative(folder).generic_string());
    // Directory iteration has no fixed order, so sorting makes results comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
  void StartStore(const std::string& coins) {
    Quorvik::SavedData::Init();
    Quorvik::SavedData::SetString("coins", coins);
    Quorvik::SavedData::Save();
    Wait();
  }

  std::vector<std::string> messages;
  std::vector<std::string> deleted;
  int failures = 0;
};

}  // namespace QuorvikTest
