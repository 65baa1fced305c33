// The player loop's own parts: stage hooks (their order, hooks added or removed while a stage
// runs, a hook that throws) and the number of fixed steps a frame takes, with and without
// anything in the fixed stage.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/player_loop.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

using Strings = std::vector<std::string>;

class PlayerLoopTest : public WorldTest {
 protected:
  void TearDown() override {
    for (int id : hooks) PlayerLoop::RemoveHook(id);  // hooks outlive a world reset
    WorldTest::TearDown();
  }
  int Hook(PlayerLoop::Stage stage, const std::string& name, std::function<void()> fn, int order = 0) {
    int id = PlayerLoop::AddHook(stage, name, std::move(fn), order);
    hooks.push_back(id);
    return id;
  }
  std::vector<int> hooks;
};

TEST_F(PlayerLoopTest, HooksRunByOrderThenAddingAndChangesWaitForTheNextRun) {
  Strings log;
  using S = PlayerLoop::Stage;
  int doomed = 0;
  Hook(S::Render, "late", [&] { log.push_back("late"); }, 10);
  Hook(S::Render, "first", [&] {
    log.push_back("first");
    if (doomed) {
      PlayerLoop::RemoveHook(doomed);
      doomed = 0;
      Hook(S::Render, "added", [&] { log.push_back("added"); });
    }
  });
  doomed = Hook(S::Render, "doomed", [&] { log.push_back("doomed"); });
  Hook(S::Render, "thrower", [] { throw std::runtime_error("bad hook"); });
  Hook(S::Input, "input", [&] { log.push_back("input"); });
  Hook(S::EndOfFrame, "end", [&] { log.push_back("end"); });
  PlayerLoop::Frame();
  // The removed hook still runs in the stage that removed it; the added one from the next.
  EXPECT_EQ(log, (Strings{"input", "first", "doomed", "late", "end"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("hook \"thrower\" threw: bad hook"), std::string::npos) << warnings[0];
  log.clear();
  PlayerLoop::Frame();
  EXPECT_EQ(log, (Strings{"input", "first", "added", "late", "end"}));
  PlayerLoop::RemoveHook(12345);  // unknown: nothing happens
}

struct FixedCounter : MonoBehaviour {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(PlayerLoopTest, FixedStepsPerFrame) {
  using Counter = FixedCounter;
  struct Case {
    const char* what;
    double frame;
    float fixedDelta, maxDelta, timeScale;
    std::vector<int> steps;  // per frame, from the first
  };
  std::vector<Case> cases = {
      {"steps longer than frames", 1.0 / 60.0, 0.02f, 1.0f / 3.0f, 1, {0, 1, 1, 1, 1}},
      {"two steps a frame, the rest carried", 0.045, 0.02f, 1.0f / 3.0f, 1, {2, 2, 2}},
      {"a long frame catches up at most the maximum delta", 1.0, 0.03f, 0.1f, 1, {3, 3, 3, 3}},
      {"paused", 1.0 / 60.0, 0.02f, 1.0f / 3.0f, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(c.frame);
    Time::SetFixedDeltaTime(c.fixedDelta);
    Time::SetMaximumDeltaTime(c.maxDelta);
    Time::SetTimeScale(c.timeScale);
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    std::vector<int> steps;
    for (size_t f = 0; f < c.steps.size(); ++f) {
      int before = counter->steps;
      PlayerLoop::Frame();
      steps.push_back(counter->steps - before);
    }
    EXPECT_EQ(steps, c.steps) << c.what;
  }
  Time::UseFixedStep(1.0 / 60.0);
}

// Frames with nothing in the fixed stage carry their time over as frames with something there
// do: a behaviour that joins later takes the steps it would have taken had it been there from
// the first frame. Short frames from the joining on take what was carried.
TEST_F(PlayerLoopTest, FixedStepsAreCountedWhileNothingTakesThem) {
  struct Case {
    const char* what;
    double frame;
    float fixedDelta, maxDelta;
  };
  std::vector<Case> cases = {
      {"steps longer than frames", 1.0 / 60.0, 0.02f, 1.0f / 3.0f},
      {"two steps a frame, the rest carried", 0.045, 0.02f, 1.0f / 3.0f},
      {"a long frame catches up at most the maximum delta", 1.0, 0.03f, 0.1f},
      {"frames a little longer than two steps", 0.021, 0.01f, 0.05f},
  };
  const int idle = 5, frames = 12;
  for (const Case& c : cases) {
    std::vector<int> fromStart, joined;
    for (int join : {0, idle}) {
      PlayerLoop::ResetAll();
      Time::UseFixedStep(c.frame);
      Time::SetFixedDeltaTime(c.fixedDelta);
      Time::SetMaximumDeltaTime(c.maxDelta);
      FixedCounter* counter = nullptr;
      for (int f = 0; f < frames; ++f) {
        if (f == idle) Time::UseFixedStep(c.fixedDelta * 0.6);
        if (f == join) counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
        int before = counter ? counter->steps : 0;
        PlayerLoop::Frame();
        if (f >= idle) (join ? joined : fromStart).push_back(counter->steps - before);
      }
    }
    EXPECT_EQ(joined, fromStart) << c.what;
  }
  Time::UseFixedStep(1.0 / 60.0);
}

}  // namespace
}  // namespace kiln::test
