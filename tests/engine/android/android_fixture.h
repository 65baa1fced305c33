/*
 * Puts the engine into a known state before a test and back afterwards. SetUp clears the loop and
 * clock and switches the simulated environment on. TearDown then runs work still queued for the
 * main thread before dropping the library back ends. The log capture is a member, so it exists
 * before SetUp and outlives TearDown.
 */
#pragma once
// A fresh world with a fixed clock, the simulated Android environment switched on, and a log
// capture; the libraries' back ends go back to fresh simulated ones afterwards.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/android/android_environment.h"
#include "engine/android/browser_library.h"
#include "engine/android/tools_library.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln::android::test {

class Lines {
 public:
  Lines() {
    Debug::SetEcho(false);
    // The hook can run on a library's own thread, hence the mutex around lines_.
    id_ = Debug::AddLogHook([this](LogType, const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~Lines() {
    Debug::RemoveLogHook(id_);
    Debug::SetEcho(true);
  }
  int Count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class AndroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    Time::Reset();
    MainThread::SetMainThread();
    Application::ResetForTests();
    AndroidEnvironment::SetPresent(true);
  }
  void TearDown() override {
    AndroidEnvironment::ResetForTests();
    MainThread::Drain();
    ToolsLibrary::Set(nullptr);
    BrowserLibrary::Set(nullptr);
    PlayerLoop::ResetAll();
    Application::ResetForTests();
  }
  static void Frames(int n) { PlayerLoop::Frames(n); }
  Lines log;
};

}  // namespace kiln::android::test
