// Routines by name with their nested routines, real-time Invoke and cancelling one Invoke.
#include <gtest/gtest.h>

#include "engine/routine/mono_behaviour.h"
#include "engine/scene/player_loop.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

class NamedRoutineTest : public WorldTest {
 protected:
  MonoBehaviour* Owner(const char* name = "owner") { return GameObject::Create(name)->AddComponent<MonoBehaviour>(); }
};

// StartCoroutine runs the first step at once, so after n frames the counter stands at n + 1. The
// loop never ends by itself; only a stop halts it.
Routine Ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

// One counter for each routine in the tree below. Routines hold it by reference, so it has to
// outlive the frames they run in.
struct Ticks {
  int parent = 0, awaited = 0, started = 0, grandchild = 0, otherOwner = 0;
};

// A parent that starts a routine it does not wait for, awaits one nested inline, and asks
// another behaviour to run one.
Routine Grandchild(Ticks& t) {
  for (;;) {
    ++t.grandchild;
    co_await NextFrame{};
  }
}
Routine StartedChild(MonoBehaviour* self, Ticks& t) {
  self->StartCoroutine(Grandchild(t));
  for (;;) {
    ++t.started;
    co_await NextFrame{};
  }
}
Routine AwaitedChild(Ticks& t) {
  for (;;) {
    ++t.awaited;
    co_await NextFrame{};
  }
}
// Builds the three kinds of link a stop must tell apart: a routine started on the same behaviour,
// one started on another behaviour, and one awaited. The awaited child never returns, so the
// parent stays suspended there and its name keeps counting as running.
Routine Parent(MonoBehaviour* self, MonoBehaviour* other, Ticks& t) {
  ++t.parent;
  self->StartCoroutine(StartedChild(self, t));
  other->StartCoroutine(Ticker(t.otherOwner));
  co_await AwaitedChild(t);
}

TEST_F(NamedRoutineTest, StoppingByNameEndsTheNestedRoutinesToo) {
  struct Case {
    const char* what;
    std::function<void(MonoBehaviour*, CoroutineHandle)> stop;
  };
  std::vector<Case> cases = {
      {"by name", [](MonoBehaviour* o, CoroutineHandle) { o->StopCoroutine("pulse"); }},
      {"by handle", [](MonoBehaviour* o, CoroutineHandle h) { o->StopCoroutine(h); }},
      {"all", [](MonoBehaviour* o, CoroutineHandle) { o->StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset loop, and the fixed step is set again after the reset.
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    Ticks t;
    MonoBehaviour* o = Owner();
    MonoBehaviour* other = Owner("other");
    CoroutineHandle h = o->StartCoroutine("pulse", Parent(o, other, t));
    PlayerLoop::Frames(2);
    EXPECT_TRUE(o->IsCoroutineRunning("pulse")) << c.what;
    // A copy of the counters at the moment of the stop; later frames are compared against it.
    Ticks before = t;
    // One step at the start plus one in each of the 2 frames. The grandchild, two starts deep,
    // also took its first step at once.
    EXPECT_EQ(before.started, 3) << c.what;
    EXPECT_EQ(before.grandchild, 3) << c.what;
    c.stop(o, h);
    PlayerLoop::Frames(3);
    EXPECT_EQ(t.awaited, before.awaited) << c.what;
    EXPECT_EQ(t.started, before.started) << c.what;
    EXPECT_EQ(t.grandchild, before.grandchild) << c.what;
    EXPECT_EQ(t.otherOwner, before.otherOwner + 3) << c.what << ": another behaviour's routine is its own";
    EXPECT_FALSE(o->IsCoroutineRunning("pulse")) << c.what;
  }
}

TEST_F(NamedRoutineTest, NamesAreSeparateAndANestedRoutineOutlivesAParentThatEnds) {
  MonoBehaviour* o = Owner();
  int a = 0, b = 0;
  o->StartCoroutine("a", Ticker(a));
  o->StartCoroutine("a", Ticker(a));
  o->StartCoroutine("b", Ticker(b));
  // Stops both routines that share the name. Each had taken only its first step, so a stays at 2,
  // while b goes on to 1 + 2 = 3.
  o->StopCoroutine("a");
  o->StopCoroutine("unknown");
  PlayerLoop::Frames(2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_TRUE(o->IsCoroutineRunning("b"));
  EXPECT_FALSE(o->IsCoroutineRunning("a"));

  // A parent that finishes on its own leaves what it started running.
  int kept = 0;
  // The lambda captures nothing and takes its data as parameters, because parameters are kept in
  // the coroutine frame while captures would stay in the lambda object.
  auto starter = [](MonoBehaviour* self, int& kept) -> Routine {
    self->StartCoroutine(Ticker(kept));
    co_return;
  };
  CoroutineHandle ended = o->StartCoroutine("starter", starter(o, kept));
  PlayerLoop::Frames(2);
  EXPECT_EQ(kept, 3);
  o->StopCoroutine(ended);  // stopping it after it ended changes nothing
  PlayerLoop::Frames(1);
  // The started ticker went from 3 to 4, so stopping its finished parent did not reach it.
  EXPECT_EQ(kept, 4);
}

TEST_F(NamedRoutineTest, RealtimeInvokeRunsAtTimeScaleZeroAndOneCanBeCancelled) {
  MonoBehaviour* o = Owner();
  std::vector<std::string> calls;
  Time::SetTimeScale(0);
  o->Invoke([&] { calls.push_back("scaled"); }, 0.25f);
  o->Invoke([&] { calls.push_back("real"); }, 0.25f, true);
  CoroutineHandle cancelled = o->InvokeRealtime([&] { calls.push_back("cancelled"); }, 0.25f);
  o->Invoke("named", [&] { calls.push_back("named"); }, 0.25f, true);
  EXPECT_TRUE(o->IsInvoking("named"));
  o->CancelInvoke(cancelled);
  // Twenty frames of 1/60 s are about 0.33 s of real time, past the 0.25 s delays. Scaled time
  // stands still, so "scaled" stays pending, and the cancelled call never shows up.
  PlayerLoop::Frames(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"real", "named"}));
  EXPECT_FALSE(o->IsInvoking("named"));

  o->Invoke("named", [&] { calls.push_back("named again"); }, 0.1f, true);
  // Cancelled by name before its 0.1 s are over, so "named again" never appears in the list.
  o->CancelInvoke("named");
  CoroutineHandle done = o->InvokeRealtime([&] { calls.push_back("last"); }, 0.0f);
  PlayerLoop::Frames(20);
  o->CancelInvoke(done);  // after it ran: nothing happens
  EXPECT_EQ(calls, (std::vector<std::string>{"real", "named", "last"}));

  Time::SetTimeScale(1);
  // Sixteen frames give about 0.27 s of scaled time, enough for the call that has been pending
  // since the start of the test.
  PlayerLoop::Frames(16);
  EXPECT_EQ(calls.back(), "scaled");
  o->CancelInvoke();
}

}  // namespace
}  // namespace kiln::test
