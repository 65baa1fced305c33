// Test fixture: a fresh world, a fixed clock and an empty log for every test.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "tests/engine/core/recorder.h"

namespace kiln::test {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    Log().clear();
    hook_ = Debug::AddLogHook([this](LogType t, const std::string& m) {
      if (t != LogType::Log) warnings.push_back(m);
    });
  }
  void TearDown() override {
    Debug::RemoveLogHook(hook_);
    PlayerLoop::ResetAll();
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(Log());
    return out;
  }
  std::vector<std::string> warnings;

 private:
  int hook_ = 0;
};

}  // namespace kiln::test
