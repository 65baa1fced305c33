// The composed frame of an object's slots: exactly the slot frames summed in slot order, as the
// controller hands it to the scene object and its transform; settings changed during a playback
// reach the very next frame, and so do slots changed between frames; a playing slot stamps its key
// into its settings.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "effects/frame_sum.h"
#include "effects_fixture.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::AnimationData;
using ScriptedAnimations::FrameSum;
using P = AnimationData::Property;

class FrameComposition : public EffectsTest {
 protected:
  static std::shared_ptr<ScriptedAnimation> Pulse() {
    return Kind(Settings("_pulsate", 1, 20, 0, false, true, {0.1f, 0.1f}, {0, 0.1f}));
  }
  static std::shared_ptr<ScriptedAnimation> Swing() { return Kind(Settings("swing", 1.5f, 20, 0, false, true)); }
};

TEST_F(FrameComposition, IsTheExactSumOfTheSlotsInOrder) {
  Built o = Make("o", {{EventKey::IDLE, Pulse()}, {EventKey::START, Swing()}, {EventKey::CLICK, Kind(Settings("fade", 2, 60, 0))}},
                 {1, 2, 0});
  Frames(1);  // the object's start plays START and IDLE
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  Frames(7);

  float alpha = 1, rotation = 0;
  kiln::Vector3 position, scale;
  for (const auto& slot : o.controller->animationsSlots()) {
    const AnimationData& f = slot.animation()->progress();
    if (f.PropertyIsAffected(P::ALPHA)) alpha = alpha * f.alpha();
    if (f.PropertyIsAffected(P::ROTATION)) rotation = rotation + f.rotation();
    if (f.PropertyIsAffected(P::POSITION)) position = position + f.position();
    if (f.PropertyIsAffected(P::SCALE)) scale = scale + f.scale();
  }
  const AnimationData& d = o.controller->frameData();
  EXPECT_EQ(d.alpha(), alpha);
  EXPECT_EQ(d.rotation(), rotation);
  EXPECT_EQ(d.position(), position);
  EXPECT_EQ(d.scale(), scale);
  for (P p : {P::ALPHA, P::ROTATION, P::POSITION, P::SCALE}) EXPECT_TRUE(d.PropertyIsAffected(p)) << int(p);
  for (P p : {P::FRAME, P::MASK}) EXPECT_FALSE(d.PropertyIsAffected(p)) << int(p);
  ASSERT_NE(rotation, 0);
  ASSERT_NE(alpha, 1);

  // The transform gets the logical values with the sum applied, bit for bit.
  kiln::Transform* t = o.go->transform();
  kiln::Vector3 logical = o.playObj->position();
  EXPECT_EQ(t->localPosition(), logical + position);
  EXPECT_EQ(t->localRotation(), kiln::Quaternion::Normalize(kiln::Quaternion::Euler({0, 0, rotation})));
  EXPECT_EQ(t->localScale(), (kiln::Vector3{1 + scale.x, 1 + scale.y, 1 + scale.z}));
  EXPECT_EQ(o.sprite->color.a, alpha);

  // Nothing in effect: the composed frame is the reset one, and the sprite its wake alpha.
  for (EventKey k : {EventKey::IDLE, EventKey::START, EventKey::CLICK}) o.controller->StopAnimationSlot(k);
  Frames(1);
  const AnimationData& none = o.controller->frameData();
  EXPECT_EQ(none.alpha(), 1);
  EXPECT_EQ(none.position(), kiln::Vector3());
  for (P p : {P::ALPHA, P::ROTATION, P::POSITION, P::SCALE, P::FRAME, P::MASK}) EXPECT_FALSE(none.PropertyIsAffected(p));
  EXPECT_EQ(o.sprite->color.a, 1);
  EXPECT_EQ(t->localPosition(), logical);
}

// The sprite, then the controller, destroyed while the slots play (by Destroy and by
// DestroyImmediate): the frames go on without writing the sprite (ASan reports a write to it
// once it is freed), and once the controller is gone the object shows its logical values.
TEST_F(FrameComposition, ADestroyedSpriteOrControllerIsLetGoOf) {
  for (bool immediate : {false, true}) {
    auto destroy = [&](kiln::Object* o) { immediate ? kiln::World::DestroyImmediate(o) : kiln::World::Destroy(o); };
    Built o = Make("o", {{EventKey::IDLE, Pulse()}, {EventKey::START, Swing()}}, {1, 2, 0});
    Frames(3);
    destroy(o.sprite);
    Frames(5);
    kiln::Transform* t = o.go->transform();
    const kiln::Vector3 logical = o.playObj->position();
    EXPECT_NE(t->localRotation(), kiln::Quaternion::identity()) << "the slots still play";
    destroy(o.controller);
    Frames(3);
    EXPECT_EQ(t->localPosition(), logical);
    EXPECT_EQ(t->localRotation(), kiln::Quaternion::Euler(o.playObj->eulerAngles()));
    EXPECT_EQ(t->localScale(), kiln::Vector3::one());
    kiln::World::Destroy(o.go);
    Frames(1);
  }
}

// Two objects play the same animation; one has its settings changed mid-playback, and from the
// next frame on it shows exactly what an object built with the changed settings shows.
TEST_F(FrameComposition, SettingsChangedWhilePlayingReachTheNextFrame) {
  struct Case {
    const char* name;
    bool swing;
    std::function<void(AnimationSettings&)> change;
  };
  const Case cases[] = {
      {"swing amount", true, [](AnimationSettings& s) { s.set_amount(35); }},
      {"swing direction", true, [](AnimationSettings& s) { s.set_direction({0.3f, -0.2f}); }},
      {"swing direction, written directly", true, [](AnimationSettings& s) { s.m_direction = {-0.1f, 0.4f}; }},
      {"pulse direction", false, [](AnimationSettings& s) { s.set_direction({0.3f, -0.2f}); }},
      {"pulse scale", false, [](AnimationSettings& s) { s.set_scale({0.25f, 0.05f}); }},
      {"pulse amount, written directly", false, [](AnimationSettings& s) { s.m_amount = 45; }},
  };
  for (const Case& c : cases) {
    kiln::World::Reset();
    auto make = [&](const char* name, bool changed) {
      auto a = c.swing ? Swing() : Pulse();
      if (changed) c.change(*a->settings());
      return Make(name, {{EventKey::CLICK, a}});
    };
    Built same = make("same", false), later = make("later", false), from = make("from", true);
    Frames(1);
    for (Built* b : {&same, &later, &from}) b->controller->PlayAnimationSlot(EventKey::CLICK);
    Frames(10);
    c.change(*later.controller->GetAnimationSlot(EventKey::CLICK)->animation()->settings());
    Frames(1);
    const AnimationData& l = later.controller->frameData();
    const AnimationData& f = from.controller->frameData();
    const AnimationData& s = same.controller->frameData();
    EXPECT_EQ(l.rotation(), f.rotation()) << c.name;
    EXPECT_EQ(l.position(), f.position()) << c.name;
    EXPECT_EQ(l.scale(), f.scale()) << c.name;
    EXPECT_EQ(later.go->transform()->localRotation(), from.go->transform()->localRotation()) << c.name;
    EXPECT_TRUE(l.rotation() != s.rotation() || !(l.position() == s.position()) || !(l.scale() == s.scale())) << c.name;
  }
}

TEST_F(FrameComposition, PlayingSlotStampsItsKeyWithoutMarkingTheSettings) {
  Built o = Make("o", {{EventKey::CLICK, Swing()}});
  o.controller->PlayAnimationSlot(EventKey::CLICK);
  AnimationSettings& s = *o.controller->GetAnimationSlot(EventKey::CLICK)->animation()->settings();
  s.slot = EventKey::WRONG;
  s.modified = false;
  Frames(1);
  EXPECT_EQ(s.slot, EventKey::CLICK);
  EXPECT_FALSE(s.modified);
  // A stopped slot is left alone.
  o.controller->StopAnimationSlot(EventKey::CLICK);
  s.slot = EventKey::WRONG;
  Frames(1);
  EXPECT_EQ(s.slot, EventKey::WRONG);
}

// The slots change between two frames (an animation replaced, one removed and freed, two
// swapped): the next frame is the sum of the slots as they are then, not as the last frame saw
// them.
TEST_F(FrameComposition, SlotsChangedBetweenFramesAreWhatTheNextFrameSums) {
  struct Case {
    const char* name;
    std::function<void(ScriptedAnimationController&)> change;
  };
  const Case cases[] = {
      {"first slot's animation replaced",
       [](ScriptedAnimationController& c) {
         c.SetAnimation(EventKey::IDLE, Kind(Settings("fade", 2, 60, 0)));
         c.PlayAnimationSlot(EventKey::IDLE);
       }},
      {"first slot removed", [](ScriptedAnimationController& c) { c.RemoveAnimationSlot(EventKey::IDLE); }},
      {"slots swapped",
       [](ScriptedAnimationController& c) { std::swap(c.m_animationsSlots[0], c.m_animationsSlots[1]); }},
      {"a slot put first",
       [](ScriptedAnimationController& c) {
         c.m_animationsSlots.insert(c.m_animationsSlots.begin(), {EventKey::CLICK, Kind(Settings("scale", 1, 30, 0))});
         c.PlayAnimationSlot(EventKey::CLICK);
       }},
  };
  for (const Case& c : cases) {
    kiln::World::Reset();
    Built o = Make("o", {{EventKey::IDLE, Pulse()}, {EventKey::START, Swing()}});
    Frames(6);
    c.change(*o.controller);
    Frames(1);
    FrameSum expected;
    for (const auto& slot : o.controller->animationsSlots())
      if (slot.isPlaying()) expected.Add(slot.animation()->progress());
    AnimationData want;
    expected.WriteTo(want);
    const AnimationData& d = o.controller->frameData();
    EXPECT_EQ(d.alpha(), want.alpha()) << c.name;
    EXPECT_EQ(d.rotation(), want.rotation()) << c.name;
    EXPECT_EQ(d.position(), want.position()) << c.name;
    EXPECT_EQ(d.scale(), want.scale()) << c.name;
    EXPECT_EQ(o.sprite->color.a, want.alpha()) << c.name;
  }
}

}  // namespace
}  // namespace Quorvik::test
