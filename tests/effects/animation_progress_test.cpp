// Progress of single animations: the per-update advance of the frame, cycles, repeats with a
// partial last cycle, bounce, delays, follow mode and the percentage.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "effects/transform_animations.h"
#include "effects/visibility_animations.h"
#include "engine/platform/debug.h"

namespace Quorvik::ScriptedAnimations {
namespace {

using State = ScriptedAnimation::PlaybackState;

TEST(AnimationData, FreshAndFlags) {
  AnimationData d;
  EXPECT_EQ(d.alpha(), 1);
  EXPECT_EQ(d.rotation(), 0);
  for (int p = 0; p < 6; ++p) EXPECT_FALSE(d.PropertyIsAffected(AnimationData::Property(p)));
  // The flag records that the setter was called, not that the value differs: a zero position marks
  // POSITION as well, until Reset.
  d.set_position({0, 0, 0});
  EXPECT_TRUE(d.PropertyIsAffected(AnimationData::Property::POSITION));
  d.Reset();
  EXPECT_FALSE(d.PropertyIsAffected(AnimationData::Property::POSITION));
}

TEST(AnimationSettings, CopyDropsSlotAndModified) {
  AnimationSettings s("fade", "idle_ani", 1.2f, 100, 2.5f, 1, true, true, true, false, true, false, {1, 2}, {3, 4}, {5, 6});
  // The slot and the modified mark belong to one use of the settings, so the copy begins at NONE
  // and false; the speed as changed to 2 goes along.
  s.slot = EventKey::CORRECT;
  s.set_speed(2);
  AnimationSettings c = s.Copy();
  EXPECT_EQ(c.slot, EventKey::NONE);
  EXPECT_FALSE(c.modified);
  EXPECT_EQ(c.keyword(), "fade");
  EXPECT_EQ(c.preset(), "idle_ani");
  EXPECT_EQ(c.speed(), 2);
  EXPECT_EQ(c.amount(), 100);
  EXPECT_EQ(c.repeat(), 2.5f);
  EXPECT_TRUE(c.random_timeout() && c.start_timeout() && c.invert() && c.bounce());
  EXPECT_EQ(c.direction(), kiln::Vector2(5, 6));
}

// Going out, the cycle share is half of m_completed; coming back, where m_completed falls from 1
// to 0, it is 1 minus that half. So 0.5 means 0.25 going out and 0.75 coming back, and both give
// 0.5 at the turn.
TEST(AnimationFrame, CycleCompletedWithBounce) {
  AnimationFrame f;
  f.bounce = true;
  f.m_completed = 0.5f;
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.25f);
  f.m_completed = 1;
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.5f);
  f.m_bouncing = true;
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.5f);
  f.m_completed = 0.5f;
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.75f);
}

TEST(AnimationFrame, TimelineClipsAndBounces) {
  AnimationFrame f;
  // With speed 5 and modifier 1 the frame moves 5 per second: 0.3 s would add 1.5 and is cut at 1.
  f.speed = 5;
  f.speedModifier = 1;
  f.Update(0.3f);
  EXPECT_FLOAT_EQ(f.m_completed, 1);
  f.bounce = true;
  f.m_completed = 0.9f;
  // 0.9 + 1.5 passes the end, so the frame turns at 1 and drops the excess; the next 0.1 s brings
  // it back by 0.5.
  f.Update(0.3f);
  EXPECT_TRUE(f.m_bouncing);
  f.Update(0.1f);
  EXPECT_FLOAT_EQ(f.m_completed, 0.5f);
}

TEST(AnimationFrame, FollowMovesTowardTargetAndStops) {
  struct Case {
    float from, to;
    std::vector<float> expected;
  };
  // A step is 5 / 6 x 0.1 = 0.083333 toward the target, from either side. The last step is cut to
  // land on it: from 0.566667 a full step would reach 0.483333, and from 0.45 it would pass 0.5.
  const Case cases[] = {
      {0.9f, 0.5f, {0.816667f, 0.733333f, 0.65f, 0.566667f, 0.5f, 0.5f}},
      {0.45f, 0.5f, {0.5f}},
      {0.2f, 0.3f, {0.283333f, 0.3f}},
  };
  for (const Case& c : cases) {
    AnimationFrame f;
    f.speed = 5;
    f.speedModifier = 6;
    f.m_completed = c.from;
    f.AnimateTo(c.to);
    for (float e : c.expected) {
      f.Update(0.1f);
      EXPECT_NEAR(f.m_completed, e, 1e-5) << c.from << " -> " << c.to;
    }
  }
  // At the target nothing changes, not even the bounce state.
  AnimationFrame f;
  f.speed = 5;
  f.speedModifier = 6;
  f.bounce = true;
  f.AnimateTo(0.5f);
  f.m_completed = 0.5f;
  f.Update(0.1f);
  EXPECT_FALSE(f.m_bouncing);
  // A frame no Init has set up does not advance.
  AnimationFrame idle;
  idle.speed = 5;
  idle.Update(1);
  EXPECT_EQ(idle.m_completed, 0);
}

// The step follows every change of speed and speed modifier at once, to the bit, however they
// are changed in between (the quotient is kept only while both stay the same).
TEST(AnimationFrame, StepFollowsSpeedAndModifierChanges) {
  struct Change {
    float speed, modifier;
  };
  // The repeated 3 / 6 can use the kept quotient, while 4 / 6 comes back after two zero modifiers
  // and must give its old step again. A zero modifier of either sign means no step.
  const Change changes[] = {{3, 6}, {3, 6}, {4, 6}, {4, 0}, {4, -0.0f}, {4, 6}, {0, 1}, {2.5f, 1}, {2.5f, 0.3f}};
  AnimationFrame f;
  float expected = 0;
  for (const Change& c : changes) {
    f.speed = c.speed;
    f.speedModifier = c.modifier;
    f.m_completed = 0.25f;
    f.Update(0.0125f);
    // Divide first, then multiply by dt: another order may round differently, and the comparison
    // is by bits.
    expected = c.modifier != 0 ? 0.25f + c.speed / c.modifier * 0.0125f : 0.25f;
    EXPECT_EQ(std::bit_cast<uint32_t>(f.m_completed), std::bit_cast<uint32_t>(expected))
        << c.speed << " / " << c.modifier;
  }
  // A copy steps as the frame it was copied from.
  AnimationFrame copy = f;
  copy.m_completed = f.m_completed = 0.5f;
  copy.Update(0.02f);
  f.Update(0.02f);
  EXPECT_EQ(std::bit_cast<uint32_t>(copy.m_completed), std::bit_cast<uint32_t>(f.m_completed));
}

// An animation played on nothing (no transform): the base rules only.
std::shared_ptr<ScriptedAnimation> Make(const std::string& keyword, float speed, float repeat, float timeout = 0,
                                        bool bounce = false, bool startTimeout = false, bool randomTimeout = false) {
  auto s = std::make_shared<AnimationSettings>(keyword, "", speed, 50, repeat, timeout, randomTimeout, startTimeout,
                                               false, false, bounce, false, kiln::Vector2(), kiln::Vector2(),
                                               kiln::Vector2());
  auto a = AnimationKinds::Create(s);
  // Init has to come before playback, because a frame without it stays at 0.
  a->Init(nullptr, nullptr);
  return a;
}

// Steps the animation by dt until it leaves PLAYING (or max steps); returns the seconds taken.
float RunToEnd(ScriptedAnimation& a, float dt, int maxSteps = 10000) {
  float t = 0;
  // The step limit also ends the loop for an animation that repeats without end, so callers check
  // isPlaying or state afterwards.
  for (int i = 0; i < maxSteps && a.isPlaying(); ++i) {
    a.Animate(dt, false);
    t += dt;
  }
  return t;
}

TEST(Playback, RepeatsAndPartialCycles) {
  // do_nothing has speed modifier 1: at speed 5 a cycle lasts 0.2 s.
  struct Case {
    float repeat;
    bool bounce;
    float seconds;  // until FINISHED; < 0: never ends
  };
  // A bouncing cycle goes out and back and lasts 0.4 s. A fractional repeat plays that part of a
  // cycle: 2.5 x 0.2 = 0.5 s, and 0.5 with bounce ends at the turn after 0.2 s. Zero and negative
  // repeats run without end.
  const Case cases[] = {
      {1, false, 0.2f}, {3, false, 0.6f}, {2.5f, false, 0.5f}, {0.5f, false, 0.1f},
      {1, true, 0.4f},  {0.5f, true, 0.2f}, {2, true, 0.8f},   {0, false, -1}, {-1, false, -1},
  };
  for (const Case& c : cases) {
    auto a = Make("do_nothing", 5, c.repeat, 0, c.bounce);
    // Passing true keeps the animation active at its end, which then shows as FINISHED; with false
    // it would be STOPPED.
    a->StartPlayback(true);
    float t = RunToEnd(*a, 0.01f, 500);
    if (c.seconds < 0) {
      EXPECT_TRUE(a->isPlaying()) << "repeat " << c.repeat;
    } else {
      EXPECT_NEAR(t, c.seconds, 0.011f) << "repeat " << c.repeat << " bounce " << c.bounce;
      EXPECT_EQ(a->state(), State::FINISHED);
    }
  }
}

TEST(Playback, ThreeCyclesKeepTheLastFrame) {
  auto a = Make("do_nothing", 5, 3);
  a->StartPlayback(true);
  EXPECT_EQ(a->completedPercentage(), 0);
  for (int i = 0; i < 30; ++i) a->Animate(0.01f, false);  // halfway through the second cycle
  EXPECT_EQ(a->completedPercentage(), 50);
  RunToEnd(*a, 0.01f);
  EXPECT_EQ(a->state(), State::FINISHED);
  // The last cycle is not wound back to 0 when it ends, so its final frame remains in effect.
  EXPECT_FLOAT_EQ(a->progress().m_completed, 1);
  EXPECT_EQ(a->completedPercentage(), 100);
}

TEST(Playback, BouncePercentageReachesHalfAtTheTurn) {
  auto a = Make("do_nothing", 5, 1, 0, true);
  a->StartPlayback(true);
  // 0.2 s at speed 5 fills the way out exactly; that is half of the whole cycle, hence 50 and not
  // 100.
  a->Animate(0.2f, false);
  EXPECT_TRUE(a->progress().bouncingBack());
  EXPECT_EQ(a->completedPercentage(), 50);
}

TEST(Playback, EndWithoutStayActiveStopsAndCallsEndValuesTwice) {
  struct Counting : AnimationKind<Counting> {
    static constexpr const char* StaticClassName() { return "Counting"; }
    int ends = 0;
    void SetEndValues() override { ++ends; }
  };
  Counting a;
  a.set_speed(5);
  a.Init(nullptr, nullptr);
  a.StartPlayback(false);
  int before = a.ends;  // StartPlayback stops first
  RunToEnd(a, 0.05f);
  EXPECT_EQ(a.state(), State::STOPPED);
  // One end without staying active applies the end values twice, so an override of SetEndValues
  // has to bear being repeated.
  EXPECT_EQ(a.ends - before, 2);
}

TEST(Playback, Timeouts) {
  // Cycle 0.2 s; timeout 1 s.
  struct Case {
    bool startTimeout;
    float firstCycleEndsAt;   // seconds from start
    float secondCycleEndsAt;
  };
  // Without a start timeout: 0.2 cycle + 1 pause + 0.2 cycle = 1.4 s. With it another 1 s stands
  // before the first cycle, giving 2.4 s. No pause follows the last cycle.
  const Case cases[] = {{false, 0.2f, 1.4f}, {true, 1.2f, 2.4f}};
  for (const Case& c : cases) {
    auto a = Make("do_nothing", 5, 2, 1, false, c.startTimeout);
    a->StartPlayback(true);
    float t = 0;
    float firstEnd = -1;
    float lastRepeat = a->progress().repeat;
    while (a->isPlaying() && t < 10) {
      a->Animate(0.01f, false);
      t += 0.01f;
      // The end of a cycle is seen by the change of the repeat count, which comes before the
      // pause.
      if (firstEnd < 0 && a->progress().repeat != lastRepeat) firstEnd = t;
    }
    EXPECT_NEAR(firstEnd, c.firstCycleEndsAt, 0.015f) << c.startTimeout;
    EXPECT_NEAR(t, c.secondCycleEndsAt, 0.025f) << c.startTimeout;
  }
}

TEST(Playback, DelayRestAdvancesTheCycle) {
  auto a = Make("do_nothing", 1, 1, 1, false, true);
  a->StartPlayback(true);
  // The delay of 1 s is shortened by hand: of the 0.25 s, 0.1 uses up the delay and the other 0.15
  // goes into the cycle at speed 1, so no time is lost.
  a->progress().timeout = 0.1f;
  a->Animate(0.25f, false);
  EXPECT_NEAR(a->progress().m_completed, 0.15f, 1e-5);
  EXPECT_EQ(a->progress().timeout, 0);
}

TEST(Playback, RandomTimeoutBetweenCyclesStartDelayFixed) {
  EffectsRandom::InitState(7);
  auto a = Make("do_nothing", 5, 0, 1, false, true, true);
  a->StartPlayback(true);
  // Randomness applies to the pauses between cycles, drawn from 0 up to the timeout; the delay
  // before the first cycle is the full 1 s.
  EXPECT_FLOAT_EQ(a->progress().timeout, 1);
  for (int cycle = 0; cycle < 5; ++cycle) {
    a->Animate(10, false);  // ends delay and cycle in one go
    float pause = a->progress().timeout;
    EXPECT_GE(pause, 0);
    EXPECT_LE(pause, 1);
  }
}

TEST(Playback, FollowValueOnlyInFollowMode) {
  std::vector<std::string> lines;
  int hook = kiln::Debug::AddLogHook([&](kiln::LogType, const std::string& m) { lines.push_back(m); });
  auto a = Make("fill", 5, 0);
  // Before SetMode the animation is in TIMELINE mode and refuses the value: follow_to stays 0 and
  // one log line names the mode.
  a->SetFollowValue(0.5f);
  EXPECT_EQ(a->progress().follow_to, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("<TIMELINE>"), std::string::npos);
  a->SetMode(AnimationFrame::Mode::FOLLOW);
  a->StartPlayback(true);
  a->SetFollowValue(0.5f);
  for (int i = 0; i < 20; ++i) a->Animate(0.1f, false);
  EXPECT_FLOAT_EQ(a->progress().m_completed, 0.5f);
  // Reaching the target does not end a following animation, so a later value can move it again,
  // here down to 0.25.
  EXPECT_TRUE(a->isPlaying());
  a->SetFollowValue(0.25f);
  for (int i = 0; i < 20; ++i) a->Animate(0.1f, false);
  EXPECT_FLOAT_EQ(a->progress().m_completed, 0.25f);
  // The hook holds a reference to the local lines and must be gone before the test returns.
  kiln::Debug::RemoveLogHook(hook);
}

TEST(Playback, CopyIsStoppedWithOwnSettings) {
  auto a = Make("jump", 3, 2);
  a->StartPlayback(true);
  auto c = a->Copy();
  EXPECT_STREQ(c->className(), "Animation_jump");
  EXPECT_EQ(c->state(), State::STOPPED);
  EXPECT_NE(c->settings().get(), a->settings().get());
  EXPECT_EQ(c->speed(), 3);
  EXPECT_EQ(c->speedModifier(), 2);
  // Kinds without a copy of their own give plain base animations.
  EXPECT_STREQ(AnimationKinds::Create("do_nothing")->Copy()->className(), "ScriptedAnimation");
}

TEST(Kinds, RegisteredByKeyword) {
  for (const char* k : {"_pulsate", "blink", "bounce", "change_frame", "change_frame_trophy", "do_nothing", "fade",
                        "fill", "hide", "interact_eyes", "jump", "random_eyes", "random_fly", "random_frame", "rotate",
                        "scale", "slideCycle", "slide_curved", "slide_float", "slide_masked",
                        "slide_out_to_top_click", "slide_scene", "slide_wavy", "smoke", "swing", "swing_around",
                        "swing_around_axis", "wave"}) {
    auto a = AnimationKinds::Create(k);
    ASSERT_TRUE(a) << k;
    EXPECT_EQ(std::string(a->className()), std::string("Animation_") + k);
  }
  // An unknown keyword gives null, so callers have to test the result before using it.
  EXPECT_EQ(AnimationKinds::Create("nope"), nullptr);
  EXPECT_EQ(AnimationKinds::ClassNameFor("fade"), "Quorvik.ScriptedAnimations.Animation_fade");
}

}  // namespace
}  // namespace Quorvik::ScriptedAnimations
