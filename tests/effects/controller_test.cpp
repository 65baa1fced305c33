// The animation controller: private copies at wake, playing by key, the composition of several
// slots in effect, END stopping START, idle inverted slots, alpha returning to its wake value,
// and the queries templates wait on.
#include <gtest/gtest.h>

#include "effects/visibility_animations.h"
#include "effects_fixture.h"
#include "templates/arcade/template50_road_object.h"

namespace Quorvik::test {
namespace {

using State = ScriptedAnimation::PlaybackState;
using Vellum::PlayObj;

class Controller : public EffectsTest {};

TEST_F(Controller, WakeCopiesSharedAssetsAndPausesEnd) {
  // The same object goes into a and b. Wake gives each controller a copy of its own, so playing
  // CLICK on a changes neither the asset nor the slot of b.
  auto shared = Kind(Settings("fade", 1, 100, 1));
  auto end = Kind(Settings("jump", 1, 50, 1, false, false, {}, {0, 1}));
  Built a = Make("a", {{EventKey::CLICK, shared}, {EventKey::END, end}});
  Built b = Make("b", {{EventKey::CLICK, shared}});
  ASSERT_NE(a.controller->GetAnimationSlot(EventKey::CLICK)->animation(), shared);
  EXPECT_NE(a.controller->GetAnimationSlot(EventKey::CLICK)->animation(),
            b.controller->GetAnimationSlot(EventKey::CLICK)->animation());
  EXPECT_EQ(a.controller->GetAnimationSlot(EventKey::END)->animation()->state(), State::PAUSED);
  a.controller->PlayAnimationSlot(EventKey::CLICK);
  Frames(3);
  EXPECT_EQ(shared->state(), State::STOPPED);  // the asset never plays
  EXPECT_FALSE(shared->settings()->modified);
}

TEST_F(Controller, ComposesSlotsInEffect) {
  // Two fades at half strength held at their start: alpha 0.5 x 0.5; two pulses that finished
  // at their end frame: positions (1, 0) + (0, 2).
  auto slow = [](float amount) { return Settings("fade", 0.0001f, amount, 1); };
  Built o = Make("o", {{EventKey::CLICK, Kind(slow(50))},
                       {EventKey::CORRECT, Kind(slow(50))},
                       {EventKey::WRONG, Kind(Settings("_pulsate", 5, 0, 1, false, false, {}, {1, 0}))},
                       {EventKey::PERFECT, Kind(Settings("_pulsate", 5, 0, 1, false, false, {}, {0, 2}))}},
                 {3, 1, 0});
  Frames(1);  // Start takes the logical transform
  for (EventKey k : {EventKey::CLICK, EventKey::CORRECT, EventKey::WRONG, EventKey::PERFECT})
    o.controller->PlayAnimationSlot(k);
  // 40 frames are 0.67 s: too short for a fade at speed 0.0001 to leave its first frame
  // noticeably, long enough for the pulses at speed 5 to end.
  Frames(40);
  EXPECT_NEAR(o.controller->frameData().alpha(), 0.25f, 1e-3);
  EXPECT_NEAR(o.sprite->color.a, 0.25f, 1e-3);
  kiln::Vector3 d = o.controller->frameData().position();
  EXPECT_NEAR(d.x, 1, 1e-5);
  EXPECT_NEAR(d.y, 2, 1e-5);
  // The offset comes on top of the logical place and does not replace it: (3, 1) + (1, 2) = (4,
  // 3).
  kiln::Vector3 p = o.go->transform()->position();
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.y, 3, 1e-4);
  // A FINISHED slot still takes part in the composition; the offsets above come from animations
  // that have ended.
  EXPECT_EQ(o.controller->GetAnimationSlot(EventKey::WRONG)->animation()->state(), State::FINISHED);
}

TEST_F(Controller, ScaleAndRotationReachTheTransform) {
  Built o = Make("o", {{EventKey::CLICK, Kind(Settings("scale", 5, 0, 1, false, false, {1, 0.5f}))},
                       {EventKey::CORRECT, Kind(Settings("rotate", 5, 25, 1))}});
  // Set before the first frame, because Start takes the logical transform there and the animated
  // scale is relative to it.
  o.go->transform()->set_localScale({2, 2, 1});
  Frames(1);
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  o.controller->PlayAnimationSlot(EventKey::CORRECT);
  Frames(60);
  kiln::Vector3 s = o.go->transform()->localScale();
  EXPECT_NEAR(s.x, 4, 1e-4);  // base 2 + 1 x 2
  EXPECT_NEAR(s.y, 3, 1e-4);
  // Amount 25 is a quarter turn, made toward negative z; the angle is read back between 0 and 360,
  // hence 270.
  EXPECT_NEAR(o.go->transform()->eulerAngles().z, 270, 1e-2);  // -90 degrees
}

TEST_F(Controller, EndStopsStartOnlyWhenThereIsAnEndSlot) {
  // Repeat 0 loops, so START would go on for good unless END stops it.
  auto loopStart = [&] { return Kind(Settings("wave", 1, 50, 0, false, false, {}, {1, 0})); };
  Built with = Make("with", {{EventKey::START, loopStart()}, {EventKey::END, Kind(Settings("fade", 5, 100, 1))}});
  Built without = Make("without", {{EventKey::START, loopStart()}});
  Frames(2);  // PlayObj start fires START
  ASSERT_TRUE(with.controller->HasPlayingSlot(EventKey::START, true));
  with.playObj->TriggerEvent(EventKey::END);
  without.playObj->TriggerEvent(EventKey::END);
  EXPECT_FALSE(with.controller->HasPlayingSlot(EventKey::START, true));
  EXPECT_TRUE(without.controller->HasPlayingSlot(EventKey::START, true));
  // The template waits for END with HasPlayingSlot(END, false): it ends.
  EXPECT_TRUE(with.controller->HasPlayingSlot(EventKey::END, false));
  // With the limit of 600 frames, a slot that does not end fails the next check instead of hanging
  // the test.
  int frames = FramesUntil([&] { return !with.controller->HasPlayingSlot(EventKey::END, false); }, 600);
  EXPECT_NEAR(frames, 12, 1);  // 1 / 5 s at 60 frames per second
}

TEST_F(Controller, ReplayWhilePlayingLowersTheRepeatTwice) {
  struct Case {
    float repeat;
    int cycles;
  };
  // Counted from the restart, repeat 3 has 2 cycles left, 20 frames, while repeat 1 still plays
  // its one cycle in full, 10 frames. At speed 6 a cycle lasts 1/6 s.
  for (Case c : {Case{3, 2}, Case{1, 1}}) {
    // Clears away the object of the case before, so that one object is alive at a time.
    kiln::World::Reset();
    Built o = Make("o", {{EventKey::CLICK, Kind(Settings("do_nothing", 6, 50, c.repeat))}});
    o.controller->PlayAnimationSlot(EventKey::CLICK);
    Frames(1);
    o.controller->PlayAnimationSlot(EventKey::CLICK);  // restart while playing
    int frames = FramesUntil([&] { return !o.controller->HasPlayingAnimations(false); }, 600);
    EXPECT_NEAR(frames, 10 * c.cycles, 1) << "repeat " << c.repeat;
  }
}

// The scene object and the controller keep the components they drive every frame; once one is
// destroyed they leave it alone, and a controller added later is found and applied.
TEST_F(Controller, DestroyedSpriteOrControllerIsLeftAlone) {
  // Repeat 0 keeps the pulse moving for the whole test, so an x other than 2 tells that a
  // controller is driving the object.
  auto pulse = [&] { return Kind(Settings("_pulsate", 1, 50, 0, false, false, {0.5f, 0.5f}, {1, 0})); };
  Built o = Make("o", {{EventKey::IDLE, pulse()}}, {2, 1, 0});
  Frames(20);
  ASSERT_TRUE(o.playObj->hasAnimator());
  EXPECT_NE(o.go->transform()->position().x, 2);
  kiln::World::Destroy(o.sprite);
  Frames(2);  // the alpha has nowhere to go; the motion goes on
  EXPECT_NE(o.go->transform()->position().x, 2);
  kiln::World::Destroy(o.controller);
  EXPECT_EQ(o.playObj->scriptedAnimator(), nullptr);
  Frames(2);
  EXPECT_FALSE(o.playObj->hasAnimator());
  // The animated offset was not written into the logical transform, so without a controller the
  // object is back at exactly (2, 1, 0) and scale one.
  EXPECT_EQ(o.go->transform()->position(), (kiln::Vector3{2, 1, 0}));  // the logical place alone
  EXPECT_EQ(o.go->transform()->localScale(), kiln::Vector3::one());
  auto* again = o.go->AddComponent<ScriptedAnimationController>();
  again->SetAnimation(EventKey::CLICK, pulse());
  Frames(1);
  again->PlayAnimationSlot(EventKey::CLICK);
  Frames(10);
  EXPECT_TRUE(o.playObj->hasAnimator());
  EXPECT_EQ(o.playObj->scriptedAnimator(), static_cast<Vellum::AnimationSlots*>(again));
  EXPECT_NE(o.go->transform()->position().x, 2);
}

TEST_F(Controller, NoneSlotIsNeverAdvanced) {
  Built o = Make("o", {{EventKey::NONE, Kind(Settings("_pulsate", 5, 0, 1, false, false, {}, {1, 0}))}});
  // Playback is started on the animation itself, past the controller. At speed 5 it would be well
  // on its way after 30 frames, so a progress of 0 shows that the controller passes over the NONE
  // key.
  o.controller->GetAnimationSlot(EventKey::NONE)->animation()->StartPlayback(true);
  Frames(30);
  EXPECT_EQ(o.controller->GetAnimationSlot(EventKey::NONE)->animation()->progress().m_completed, 0);
  EXPECT_FALSE(o.controller->frameData().PropertyIsAffected(ScriptedAnimations::AnimationData::Property::POSITION));
}

TEST_F(Controller, IdleInvertedFadeKeepsObjectTransparentUntilPlayed) {
  // An inverted slot has an effect even while it is not playing: it holds its first frame, which
  // for a full fade is alpha 0.
  Built o = Make("o", {{EventKey::INTERACTIVE, Kind(Settings("fade", 1.2f, 100, 1, true))}});
  Frames(5);
  EXPECT_EQ(o.sprite->color.a, 0);
  o.controller->PlayAnimationSlot(EventKey::INTERACTIVE);
  Frames(25);  // 25 / 60 s of 1 / 1.2 s
  EXPECT_NEAR(o.sprite->color.a, 0.5f, 0.03f);
  // A whole fade takes 50 frames, so after 65 it is finished. From then on its last frame counts
  // and not the idle first one, or the object would vanish again.
  Frames(40);
  EXPECT_FLOAT_EQ(o.sprite->color.a, 1);
  Frames(30);
  EXPECT_FLOAT_EQ(o.sprite->color.a, 1);  // stays visible
}

TEST_F(Controller, InvertedSlotFiledAfterWakeShowsItsStartingFrame) {
  Built o = Make("o", {});
  Frames(1);
  // A slot filed after wake follows the same rule as one present at wake, and SetAnimation writes
  // the key into its settings.
  o.controller->SetAnimation(EventKey::INTERACTIVE, Kind(Settings("fade", 1.2f, 100, 1, true)));
  Frames(3);
  EXPECT_EQ(o.sprite->color.a, 0);
  EXPECT_EQ(o.controller->GetAnimationSlot(EventKey::INTERACTIVE)->animation()->settings()->slot, EventKey::INTERACTIVE);
}

TEST_F(Controller, AlphaReturnsToItsWakeValue) {
  Built o = Make("o", {});
  Frames(1);
  // A direct write to the sprite lasts until the next frame: the controller puts the wake value
  // back even with no slot filed.
  o.sprite->color.a = 0.3f;
  Frames(1);
  EXPECT_EQ(o.sprite->color.a, 1);
}

TEST_F(Controller, PlayingQueriesAndLoopingSlots) {
  // IDLE and CLICK both run without end, but a repeat of exactly 0 is left out when the query is
  // asked with false, while -1 counts as playing until the slot is stopped.
  Built o = Make("o", {{EventKey::IDLE, Kind(Settings("wave", 1, 50, 0))},
                       {EventKey::CLICK, Kind(Settings("wave", 1, 50, -1))},
                       {EventKey::CORRECT, Kind(Settings("wave", 1, 50, 1))}});
  Frames(2);  // START and IDLE fired by the scene object
  EXPECT_FALSE(o.controller->HasPlayingAnimations(false));  // repeat exactly 0 is looping
  EXPECT_TRUE(o.controller->HasPlayingAnimations(true));
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  EXPECT_TRUE(o.controller->HasPlayingAnimations(false));  // -1 counts
  EXPECT_FALSE(o.controller->HasPlayingExcept(false, {EventKey::CLICK}));
  // A key without a slot answers false and 0, so callers need not ask HasAnimationSlot first.
  EXPECT_FALSE(o.controller->HasPlayingSlot(EventKey::PERFECT, true));
  EXPECT_EQ(o.controller->GetAnimationSlotCompletedPercentage(EventKey::PERFECT), 0);
  o.controller->StopAnimationSlot(EventKey::CLICK);
  // IDLE still loops here; AnimationsEnded ignores it, so an idle loop does not hold up code
  // waiting for the end.
  EXPECT_TRUE(o.playObj->AnimationsEnded());
  o.controller->PlayAnimationSlot(EventKey::CORRECT);
  EXPECT_FALSE(o.playObj->AnimationsEnded());
  FramesUntil([&] { return o.playObj->AnimationsEnded(); }, 600);
  EXPECT_TRUE(o.playObj->AnimationsEnded());
  // Pause and resume keep the progress.
  o.controller->PlayAnimationSlot(EventKey::CORRECT);
  Frames(20);
  int before = o.controller->GetAnimationSlotCompletedPercentage(EventKey::CORRECT);
  o.controller->PauseAnimationSlot(EventKey::CORRECT);
  Frames(20);
  EXPECT_EQ(o.controller->GetAnimationSlotCompletedPercentage(EventKey::CORRECT), before);
  o.controller->ResumeAnimationSlot(EventKey::CORRECT);
  Frames(5);
  EXPECT_GT(o.controller->GetAnimationSlotCompletedPercentage(EventKey::CORRECT), before);
  o.controller->RemoveAnimationSlot(EventKey::CORRECT);
  EXPECT_FALSE(o.controller->HasAnimationSlot(EventKey::CORRECT));
}

TEST_F(Controller, KeywordBuiltAnimationsShareTheirSettings) {
  // The daily-bonus pulse: built by keyword, filed by its slot, fired by IDLE.
  auto s = std::make_shared<AnimationSettings>("_pulsate", "idle_ani", 0.2f, 3, 0, 0, false, false, false, false, true,
                                               false, kiln::Vector2(0.1f, 0.1f), kiln::Vector2(), kiln::Vector2());
  s->slot = EventKey::IDLE;
  Built o = Make("o", {});
  auto a = AnimationKinds::Create(s);
  ASSERT_TRUE(a);
  // Create keeps the very settings object it was given, whereas the copies made at wake leave the
  // asset's settings untouched.
  EXPECT_EQ(a->settings(), s);
  // No key is passed: the slot in the settings decides where the animation is filed, so it has to
  // be set before this call.
  o.controller->SetAnimation(a);
  o.playObj->TriggerEvent(EventKey::IDLE);
  float maxScale = 0;
  // 160 frames, about 2.7 s, span the way out and back, so the highest scale is caught wherever it
  // falls.
  for (int i = 0; i < 160; ++i) {
    Frames(1);
    maxScale = std::max(maxScale, o.controller->frameData().scale().x);
  }
  EXPECT_NEAR(maxScale, 0.06f, 1e-3);  // 100 % to 106 %, 0.667 s out and back
  EXPECT_TRUE(o.controller->HasPlayingSlot(EventKey::IDLE, true));
  EXPECT_EQ(AnimationKinds::Create(Settings("no_such_kind", 1, 1, 1)), nullptr);
}

TEST_F(Controller, HideWithDelaySwitchesChildrenAndBehavioursButNotItself) {
  // The last two arguments ask for a delay of 1 s before the start, 60 frames: after 59 everything
  // is still visible, two frames later it is hidden.
  auto hide = Kind(Settings("hide", 5, 50, 1, false, false, {}, {}, 1, true));
  Built o = Make("o", {{EventKey::CLICK, hide}});
  kiln::GameObject* child = kiln::GameObject::Create("child");
  child->transform()->SetParent(o.go->transform());
  auto* road = o.go->AddComponent<Template50RoadObject>();
  auto* masked = o.go->AddComponent<ScriptedAnimations::MaskedObject>();
  Frames(1);
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  Frames(59);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(o.sprite->color.a, 1);
  Frames(2);
  EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(o.sprite->color.a, 0);
  EXPECT_FALSE(masked->enabled());
  // Not every behaviour is switched off: MaskedObject is, while the road object, the scene object
  // and the controller stay enabled.
  EXPECT_TRUE(road->enabled());
  EXPECT_TRUE(o.playObj->enabled());
  EXPECT_TRUE(o.controller->enabled());
  EXPECT_FALSE(o.controller->HasPlayingAnimations(false));
}

TEST_F(Controller, IdleInvertedHideShowsEverythingWhenPlayed) {
  Built o = Make("o", {{EventKey::CLICK, Kind(Settings("hide", 5, 50, 1, true))}});
  kiln::GameObject* child = kiln::GameObject::Create("child");
  child->transform()->SetParent(o.go->transform());
  Frames(3);
  EXPECT_EQ(o.sprite->color.a, 0);
  // Idle, an inverted hide shows in the sprite's alpha but leaves the child active; children are
  // not hidden ahead of the play.
  EXPECT_TRUE(child->activeSelf());
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  Frames(1);
  EXPECT_EQ(o.sprite->color.a, 1);
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(Controller, ChangeFrameStepsOnePerPlayAndEnds) {
  struct Case {
    const char* keyword;
    bool invert;
    std::vector<std::string> shown;
    bool loop;
  };
  // The steps count from a: a play goes forward and wraps from c to a, and inverted it goes back,
  // so the first play leads from a to c. The trophy kind steps the same way but does not loop the
  // animation shown.
  const Case cases[] = {{"change_frame", false, {"b", "c", "a", "b"}, true},
                        {"change_frame", true, {"c", "b", "a", "c"}, true},
                        {"change_frame_trophy", false, {"b", "c", "a", "b"}, false}};
  for (const Case& c : cases) {
    kiln::World::Reset();
    kiln::GameObject* go = kiln::GameObject::Create("skel");
    // Inactive while it is put together, so that wake runs at SetActive(true), with the slot
    // already in m_animationsSlots.
    go->SetActive(false);
    auto* sk = go->AddComponent<kiln::SkeletonAnimation>();
    sk->skeletonDataAsset = std::make_shared<kiln::SkeletonData>();
    sk->skeletonDataAsset->animations = {"a", "b", "c"};
    auto* ctl = go->AddComponent<ScriptedAnimationController>();
    ctl->m_animationsSlots.emplace_back(EventKey::CLICK, Kind(Settings(c.keyword, 1, 50, 1, c.invert)));
    go->AddComponent<PlayObj>();
    go->SetActive(true);
    Frames(1);
    for (const std::string& expected : c.shown) {
      ctl->PlayAnimationSlot(EventKey::CLICK);
      // The name has changed by the time PlayAnimationSlot returns; no frame has to pass.
      EXPECT_EQ(sk->AnimationName, expected) << c.keyword << " invert " << c.invert;
      EXPECT_EQ(sk->loop, c.loop);
      // Ends at once, so a template or scene object waiting on it goes on.
      EXPECT_FALSE(ctl->HasPlayingAnimations(false));
      Frames(2);
    }
  }
}

TEST_F(Controller, UnknownSkeletalAnimationIsLoggedOnce) {
  kiln::GameObject* go = kiln::GameObject::Create("skel");
  auto* sk = go->AddComponent<kiln::SkeletonAnimation>();
  sk->skeletonDataAsset = std::make_shared<kiln::SkeletonData>();
  sk->skeletonDataAsset->animations = {"idle"};
  sk->Initialize(true);
  // Drops warnings from the set-up, so that the count below is for dance alone.
  warnings.clear();
  sk->AnimationName = "dance";
  Frames(5);
  // The unknown name stays set for five frames; a warning per frame would give 5.
  EXPECT_EQ(warnings.size(), 1u);
  // The failed name does not block a later valid one: a single frame is enough to switch.
  sk->AnimationName = "idle";
  Frames(1);
  ASSERT_NE(sk->GetCurrent(0), nullptr);
  EXPECT_EQ(sk->GetCurrent(0)->animation, "idle");
}

}  // namespace
}  // namespace Quorvik::test
