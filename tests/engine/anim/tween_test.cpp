// The tween layer: start values, ease and end values, real time, sequences, delayed calls,
// loops and kill on owner destroy.
#include <gtest/gtest.h>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

// Drives tweens and sequences frame by frame and compares the transforms, colours and callbacks
// with values worked out from the frame count. Each frame advances 1/60 s, so 6 frames are 0.1 s.
// The running tweens are shared by all tests through static calls, which is why the fixture clears
// them on both sides of a test. Frame counts are mostly picked to land a little past an end or
// clearly inside a step, so rounding in the summed time does not decide a result.
constexpr float kStep = 1.0f / 60.0f;

class TweenTest : public WorldTest {
 protected:
  // The world has to be set up before the object is created in it; the kill drops tweens that
  // would otherwise count in Tween::Count().
  void SetUp() override {
    WorldTest::SetUp();
    Tween::KillAll();
    go = GameObject::Create("tweened");
    t = go->transform();
  }
  void TearDown() override {
    // Tweens go before the world does, so none is left pointing at a transform that is torn down.
    Tween::KillAll();
    WorldTest::TearDown();
  }
  GameObject* go = nullptr;
  Transform* t = nullptr;
};

// For values caught on the way, where summed float steps leave small errors. Finished tweens are
// mostly compared with EXPECT_EQ instead, because they must land on the target itself.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveTakesItsStartWhenItStartsAndEndsExactly) {
  t->set_localPosition({1, 0, 0});
  Tween::LocalMove(t, {3, 0, 0}, 0.5f).SetDelay(0.25f);
  t->set_localPosition({2, 0, 0});  // moved before the delay ends: the start follows
  PlayerLoop::Frames(14);           // inside the delay
  ExpectNear(t->localPosition(), {2, 0, 0});
  // 30 frames in all are 0.5 s, 0.25 s of them after the delay: half of the way from 2 to 3. Had
  // the start been taken when the tween was made, x would be 2.0 here.
  PlayerLoop::Frames(16);  // 0.5 s: half way
  ExpectNear(t->localPosition(), {2.5f, 0, 0}, 1e-3f);
  PlayerLoop::Frames(20);
  EXPECT_EQ(t->localPosition(), (Vector3{3, 0, 0}));
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, ATweenMadeInAFrameCountsFromTheNext) {
  Tween tw;
  // The hook makes the tween inside a frame and stays on for the second one, so the valid() check
  // keeps it from making another. It holds references to locals and must be removed before the
  // test returns.
  int hook = PlayerLoop::AddHook(PlayerLoop::Stage::Input, "test.make", [&] {
    if (!tw.valid()) tw = Tween::LocalMove(t, {1, 0, 0}, 10 * kStep);
  });
  PlayerLoop::Frame();
  EXPECT_EQ(t->localPosition().x, 0.0f);
  PlayerLoop::Frame();
  PlayerLoop::RemoveHook(hook);
  // One counted step out of ten gives 0.1; counting the frame that made it would give 0.2.
  EXPECT_NEAR(t->localPosition().x, 0.1f, 1e-5f);
}

TEST_F(TweenTest, EaseCurvesStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack,
                 Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5f) << static_cast<int>(e);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5f) << static_cast<int>(e);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "overshoots";
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 2.0f), 1.0f) << "clamped";
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZero) {
  Time::SetTimeScale(0);
  Tween scaled = Tween::Scale(t, {2, 2, 2}, 0.5f);
  Transform* other = GameObject::Create("other")->transform();
  Tween real = Tween::Scale(other, {2, 2, 2}, 0.5f).SetUpdate(true);
  // 40 frames are 0.67 s of real time, past the 0.5 s duration, while scaled time has not moved.
  PlayerLoop::Frames(40);
  EXPECT_EQ(t->localScale(), Vector3::one());
  EXPECT_TRUE(scaled.active());
  EXPECT_EQ(other->localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(real.active());
}

TEST_F(TweenTest, SequenceRunsStepsInOrderWithIntervalsAndCallbacks) {
  std::vector<std::string> calls;
  Sequence s = Tween::NewSequence(go);
  // The callback records the scale at the moment it runs, which shows that the shrink had already
  // reached its end value. Join runs the move beside the last appended scale and so adds no time:
  // 0.1 + 0.2 + 0.1 = 0.4 s.
  s.Append(Tween::Scale(t, {0.5f, 0.5f, 1}, 0.1f))
      .AppendCallback([&] { calls.push_back("after shrink " + std::to_string(t->localScale().x)); })
      .AppendInterval(0.2f)
      .Append(Tween::Scale(t, {2, 2, 1}, 0.1f))
      .Join(Tween::LocalMove(t, {0, 1, 0}, 0.1f))
      .OnComplete([&] { calls.push_back("done"); });
  EXPECT_NEAR(s.duration(), 0.4f, 1e-6f);
  PlayerLoop::Frames(7);  // 0.1 s of steps
  EXPECT_EQ(t->localScale(), (Vector3{0.5f, 0.5f, 1}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "after shrink 0.500000");
  // 17 frames are 0.283 s, just short of 0.3 s where the interval ends.
  PlayerLoop::Frames(10);  // in the interval
  EXPECT_EQ(t->localScale(), (Vector3{0.5f, 0.5f, 1}));
  // 25 frames are 0.417 s, past the end at 0.4 s. The second scale and the joined move finish
  // together, and only then does the completion run.
  PlayerLoop::Frames(8);
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(t->localPosition(), (Vector3{0, 1, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"after shrink 0.500000", "done"}));
}

TEST_F(TweenTest, LargeStepsStillPassThroughEveryStepToTheEnd) {
  Sequence s = Tween::NewSequence();
  std::vector<float> seenFrom;
  s.Append(Tween::Scale(t, {3, 3, 3}, 0.1f)).Append(Tween::Scale(t, {1, 1, 1}, 0.1f));
  Tween::UpdateAll(0, 0);  // same frame as made: no step
  PlayerLoop::Frame();
  // 5 s is far beyond the 0.2 s the sequence lasts, so one update has to finish both steps, and
  // the last one leaves the scale at 1.
  Tween::UpdateAll(5.0f, 5.0f);
  EXPECT_EQ(t->localScale(), Vector3::one());
  EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, DelayedCallsAndLoops) {
  int calls = 0;
  Tween::DelayedCall(0.5f, [&] { ++calls; });
  // The two loops are 0.25 s out and 0.25 s back. At 0.15 s x is 0.15 / 0.25 = 0.6; at 0.4 s the
  // way back is 0.6 done, so x is 1 - 0.6 = 0.4.
  Tween yoyo = Tween::LocalMove(t, {1, 0, 0}, 0.25f).SetLoops(2, LoopType::Yoyo);
  PlayerLoop::Frames(9);  // 0.15 s: out
  EXPECT_NEAR(t->localPosition().x, 0.6f, 1e-4f);
  PlayerLoop::Frames(15);  // 0.4 s: on the way back
  EXPECT_NEAR(t->localPosition().x, 0.4f, 1e-4f);
  EXPECT_EQ(calls, 0);
  PlayerLoop::Frames(8);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  EXPECT_FALSE(yoyo.active());

  // -1 loops without end: 120 frames are 2 s, about twenty runs, and it is still active.
  // Complete() is what ends it, at the target angle.
  Tween endless = Tween::LocalRotate(t, {0, 0, 90}, 0.1f).SetLoops(-1);
  PlayerLoop::Frames(120);
  EXPECT_TRUE(endless.active());
  endless.Complete();
  EXPECT_NEAR(t->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_FALSE(endless.active());
}

TEST_F(TweenTest, KilledWithTheOwnerWithoutCompleting) {
  bool completed = false, called = false;
  auto* sr = go->AddComponent<SpriteRenderer>();
  Tween fade = Tween::ColorTo(sr, Color::clear(), 1.0f).OnComplete([&] { completed = true; });
  GameObject* owner = GameObject::Create("owner");
  Tween::DelayedCall(1.0f, [&] { called = true; }, false, owner);
  // 31 frames are 0.517 s, so alpha is about 0.483, within the tolerance of 0.02.
  PlayerLoop::Frames(31);
  EXPECT_NEAR(sr->color.a, 0.5f, 0.02f);
  Destroy(go);
  Destroy(owner);
  // This brings the total to 91 frames, past the 1 s at which both callbacks would have run had
  // their owners lived.
  PlayerLoop::Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(called);
  EXPECT_FALSE(fade.active());
  EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, KillAllOfATargetAndKillWithComplete) {
  Tween a = Tween::LocalMove(t, {5, 0, 0}, 1.0f);
  Tween b = Tween::Scale(t, {2, 2, 2}, 1.0f);
  PlayerLoop::Frames(2);
  // Both tweens have the transform as target, and the call returns how many it killed. A plain
  // kill leaves the position where the last frame put it.
  EXPECT_EQ(Tween::KillAll(t), 2);
  EXPECT_FALSE(a.active());
  Vector3 at = t->localPosition();
  PlayerLoop::Frames(10);
  EXPECT_EQ(t->localPosition(), at);

  Tween c = Tween::LocalMove(t, {7, 0, 0}, 1.0f);
  // Killing with true jumps to the end value, even though no frame has run since the tween was
  // made.
  c.Kill(true);
  EXPECT_EQ(t->localPosition(), (Vector3{7, 0, 0}));

  // World moves of a child land on the world point.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({10, 0, 0});
  t->SetParent(parent->transform(), false);
  // The parent stands at x 10, so the world point (1, 1, 0) is local (-9, 1, 0).
  Tween::Move(t, {1, 1, 0}, 0.1f).Complete();
  ExpectNear(t->position(), {1, 1, 0});
  ExpectNear(t->localPosition(), {-9, 1, 0});
  Tween().Kill();  // an empty handle ignores calls
}

TEST_F(TweenTest, LoopingSequencesRestartTheirStepsAndNestedOnesRunInside) {
  int calls = 0;
  Sequence inner = Tween::NewSequence();
  inner.Append(Tween::LocalMove(t, {1, 0, 0}, 0.1f)).AppendCallback([&] { ++calls; });
  Sequence outer = Tween::NewSequence(go);
  // The insert starts at 0.05 s and ends at 0.15 s, after the nested sequence's 0.1 s, so it sets
  // the length. duration() gives one run, not the three loops.
  outer.Append(inner).Insert(0.05f, Tween::Scale(t, {3, 3, 3}, 0.1f)).SetLoops(3);
  EXPECT_NEAR(outer.duration(), 0.15f, 1e-6f);
  PlayerLoop::Frames(4);  // 0.0667 s
  EXPECT_NEAR(t->localPosition().x, 0.6667f, 1e-3f);
  EXPECT_GT(t->localScale().x, 1.0f);
  // 0.1667 s is 0.0167 s into the second run: the move is back at 0 and one sixth along. The
  // nested callback has run once, at 0.1 s of the first run.
  PlayerLoop::Frames(6);  // 0.1667 s: second run, the move starts again from its start
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t->localPosition().x, 0.1667f, 1e-3f);
  // 40 frames are 0.667 s, past the 0.45 s of three runs.
  PlayerLoop::Frames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(t->localPosition(), (Vector3{1, 0, 0}));
  EXPECT_EQ(t->localScale(), (Vector3{3, 3, 3}));
  EXPECT_FALSE(outer.active());
  EXPECT_FALSE(inner.active());

  // A tween belongs to one sequence; a second adoption is refused with a warning.
  Tween step = Tween::LocalMove(t, {0, 0, 0}, 0.1f);
  Sequence a = Tween::NewSequence(), b = Tween::NewSequence();
  a.Append(step);
  b.Append(step);
  // The refused step adds no time, so b stays empty.
  EXPECT_NEAR(b.duration(), 0.0f, 1e-6f);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
  Tween::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete([this] { Tween::LocalMove(t, {1, 2, 0}, 0.1f); });
  PlayerLoop::Frames(6);  // ends at 0.1 s; the next one counts from the next frame
  EXPECT_EQ(t->localPosition(), (Vector3{1, 0, 0}));
  PlayerLoop::Frames(1);
  // One frame is a sixth of 0.1 s, hence a sixth of the way to y 2. Had the new tween also stepped
  // in the frame that made it, this would be two sixths.
  EXPECT_NEAR(t->localPosition().y, 2.0f / 6, 1e-4f);
  PlayerLoop::Frames(8);
  EXPECT_EQ(t->localPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(Tween::Count(), 0u);
}

}  // namespace
}  // namespace kiln::test
