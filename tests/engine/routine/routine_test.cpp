/*
 * Drives coroutines frame by frame and checks when each step runs. A routine runs up to its first
 * co_await inside StartCoroutine; after that PlayerLoop::Frame resumes it once its wait is over.
 * The routines write to a log, flag or counter owned by the test and held by reference, so the
 * tests compare exact order and counts. Time advances by a fixed step of 1/60 s, which turns waits
 * in seconds into a known number of frames.
 */
#include <gtest/gtest.h>

#include "engine/routine/mono_behaviour.h"
#include "engine/scene/player_loop.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class RoutineTest : public WorldTest {
 protected:
  MonoBehaviour* Owner() {
    GameObject* go = GameObject::Create("owner");
    return go->AddComponent<MonoBehaviour>();
  }
};

Routine Steps(std::vector<std::string>& log) {
  log.push_back("step 1");
  co_await NextFrame{};
  log.push_back("step 2 frame " + std::to_string(Time::frameCount()));
  co_await NextFrame{};
  log.push_back("step 3 frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOnePerFrame) {
  std::vector<std::string> log;
  auto* o = Owner();
  PlayerLoop::Frame();  // frame 1
  CoroutineHandle h = o->StartCoroutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"step 1"}));
  PlayerLoop::Frames(3);
  // Started after frame 1, so the two later steps fall in frames 2 and 3. The third frame run here
  // finds the routine already finished.
  EXPECT_EQ(log, (std::vector<std::string>{"step 1", "step 2 frame 2", "step 3 frame 3"}));
  EXPECT_TRUE(h.done());
}

Routine Wait(float seconds, bool realtime, bool& done) {
  if (realtime) co_await WaitForSecondsRealtime{seconds};
  else co_await WaitForSeconds{seconds};
  done = true;
}

TEST_F(RoutineTest, TimeScaleZeroStallsScaledWaitsOnly) {
  auto* o = Owner();
  bool scaled = false, real = false;
  o->StartCoroutine(Wait(0.5f, false, scaled));
  o->StartCoroutine(Wait(0.5f, true, real));
  Time::SetTimeScale(0);
  PlayerLoop::Frames(60);  // one second of real time
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Time::SetTimeScale(1);
  // 29 frames are about 0.483 s, just short of the 0.5 s wait, and two more make about 0.517 s.
  // Stepping over frame 30 keeps the test clear of rounding at the exact limit.
  PlayerLoop::Frames(29);
  EXPECT_FALSE(scaled);
  PlayerLoop::Frames(2);
  EXPECT_TRUE(scaled);
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await WaitForSeconds{0.1f};
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  // Awaiting a routine runs its first step at once and suspends the caller until the child has
  // finished.
  co_await Child(log);
  log.push_back("parent after child");
  // The log already holds four entries when this wait begins, so the condition is true the first
  // time it is tested.
  co_await WaitUntil{[&log] { return log.size() >= 4; }};
  log.push_back("parent end");
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
  std::vector<std::string> log;
  auto* o = Owner();
  o->StartCoroutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  // The child's 0.1 s wait takes about 6 frames, which leaves a few for the parent to finish.
  PlayerLoop::Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child", "parent end"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StopRules) {
  struct Case {
    const char* what;
    std::function<void(MonoBehaviour*, CoroutineHandle&)> act;
    // Whether the routine should still tick after act: disabling the behaviour leaves it running,
    // while deactivating or destroying its object ends it.
    bool keepsRunning;
  };
  std::vector<Case> cases = {
      {"deactivate the object", [](MonoBehaviour* o, CoroutineHandle&) { o->gameObject()->SetActive(false); }, false},
      {"disable the behaviour only", [](MonoBehaviour* o, CoroutineHandle&) { o->set_enabled(false); }, true},
      {"destroy the object", [](MonoBehaviour* o, CoroutineHandle&) { Destroy(o->gameObject()); }, false},
      {"stop that routine", [](MonoBehaviour* o, CoroutineHandle& h) { o->StopCoroutine(h); }, false},
      {"stop all", [](MonoBehaviour* o, CoroutineHandle&) { o->StopAllCoroutines(); }, false},
  };
  for (auto& c : cases) {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    int ticks = 0;
    auto* o = Owner();
    CoroutineHandle h = o->StartCoroutine(Forever(ticks));
    PlayerLoop::Frames(3);
    EXPECT_EQ(ticks, 4) << c.what;
    c.act(o, h);
    PlayerLoop::Frames(3);
    // One step at the start and 3 frames gave 4 ticks; a routine that survives adds 3 more for 7.
    EXPECT_EQ(ticks, c.keepsRunning ? 7 : 4) << c.what;
  }
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  auto* o = Owner();
  o->gameObject()->SetActive(false);
  int ticks = 0;
  CoroutineHandle h = o->StartCoroutine(Forever(ticks));
  // The start is refused outright: the handle is invalid, not even the first step runs, and a
  // warning is recorded.
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(warnings.empty());
}

Routine EndOfFrameStep(std::vector<std::string>& log) {
  co_await EndOfFrame{};
  log.push_back("end of frame");
}

// LateUpdate writes through log without a check, so log has to be set before the first frame runs.
struct LateLogger : MonoBehaviour {
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late update"); }
};

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  std::vector<std::string> log;
  auto* l = GameObject::Create("l")->AddComponent<LateLogger>();
  l->log = &log;
  // The routine suspends at EndOfFrame before logging anything, so both entries come from the
  // single frame below and show their order within it.
  l->StartCoroutine(EndOfFrameStep(log));
  PlayerLoop::Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late update", "end of frame"}));
}

TEST_F(RoutineTest, InvokeCallsAfterScaledTime) {
  auto* o = Owner();
  int calls = 0;
  o->Invoke([&] { ++calls; }, 0.25f);
  // 14 frames are about 0.233 s and 16 about 0.267 s, on either side of the 0.25 s delay. The 30
  // frames after that show that the call does not repeat.
  PlayerLoop::Frames(14);
  EXPECT_EQ(calls, 0);
  PlayerLoop::Frames(2);
  EXPECT_EQ(calls, 1);
  PlayerLoop::Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, TimeTracksScaleAndMaximumDelta) {
  Time::SetTimeScale(0.5f);
  // 60 frames make one second; at scale 0.5 the scaled clock moves half of that, while the
  // unscaled and realtime clocks move all of it.
  PlayerLoop::Frames(60);
  EXPECT_NEAR(Time::time(), 0.5, 1e-4);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
  EXPECT_EQ(Time::frameCount(), 60);
  // Back to scale 1, so that the delta below shows the cap alone and not the scale as well.
  Time::SetTimeScale(1);
  Time::UseFixedStep(1.0);  // a one-second frame is capped for the scaled clock
  PlayerLoop::Frame();
  EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-5);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0, 1e-5);
}

}  // namespace
}  // namespace kiln::test
