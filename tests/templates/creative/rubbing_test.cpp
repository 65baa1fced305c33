// The rub-to-animate scene: rubbing plays the layer's animation and pauses it when the rubbing
// stops; a layer completes at the animation's end (forwards or backwards) and pays once; the
// scene ends at once or waits for the next button.
#include <gtest/gtest.h>

#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "templates/creative/rubbing/template34.h"
#include "templates/creative/rubbing/template34_layer.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;

// An animation controller whose INTERACTIVE slot reports the percentage the test sets.
class FakeAnimation : public kiln::MonoBehaviour, public Vellum::AnimationSlots {
  KILN_COMPONENT(FakeAnimation, kiln::MonoBehaviour)

 public:
  using Event = Vellum::PlayObjEvent::Event;
  // Signed completion the fake reports to the layer: 100 is the end of a forward run, -100 the end
  // of a backward one.
  int percent = 0;
  bool playing = false;
  // Slot calls in the order they arrive. The test reads back(), so the last request is what
  // counts, however many came before it.
  std::vector<std::string> calls;
  void PlayAnimationSlot(Event) override { calls.push_back("play"); }
  void StopAnimationSlot(Event) override { calls.push_back("stop"); }
  void PauseAnimationSlot(Event) override { calls.push_back("pause"); }
  void ResumeAnimationSlot(Event) override { calls.push_back("resume"); }
  int GetAnimationSlotCompletedPercentage(Event) override { return percent; }
  bool HasAnimationSlot(Event) override { return true; }
  // This and HasPlayingExcept answer from the same flag, which the test leaves false, so the layer
  // is told throughout that nothing is playing.
  bool HasPlayingSlot(Event, bool) const override { return playing; }
  bool HasPlayingExcept(bool, const std::vector<Event>&) override { return playing; }
  Vellum::AnimationDelta Animate() override { return {}; }
  std::function<void(float)> FollowFill(Event) override { return nullptr; }
};

class RubbingTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera();
    rewards = FakeRewards::Make();
  }
  Vellum::Template34Layer* Layer(FakeAnimation*& anim) {
    kiln::GameObject* go = kiln::GameObject::Create("rub");
    // The object stays inactive while its components and reward values are put on, and is switched
    // on only when it is complete.
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    anim = go->AddComponent<FakeAnimation>();
    go->AddComponent<PlayObj>();
    auto* l = go->AddComponent<Vellum::Template34Layer>();
    l->coinsValue = 6;
    l->expValue = 2;
    go->SetActive(true);
    return l;
  }
  Vellum::Template34* MakeTemplate(bool showNext) {
    kiln::GameObject* go = cam->gameObject();
    // The template goes on the camera's own object, which is switched off meanwhile so that
    // showNextButton is set before the template becomes active.
    go->SetActive(false);
    auto* t = go->AddComponent<Vellum::Template34>();
    t->showNextButton = showNext;
    go->SetActive(true);
    return t;
  }
  kiln::Camera* cam = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(RubbingTest, FingerRubbingPlaysPausesAndCompletesTheAnimation) {
  struct Case { const char* name; bool showNext; int endPercent; bool complete; };
  const Case cases[] = {
      {"forwards to 100 %", false, 100, true},
      {"backwards to -100 %", false, -100, true},
      {"stuck at 0 % without running backwards", false, 0, false},
      {"with the next button", true, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset loop and fresh input. The camera and rewards made by SetUp
    // belong to the state before the reset, so both are made anew here.
    kiln::PlayerLoop::ResetAll();
    kiln::Input::ResetForTests();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    FakeAnimation* anim = nullptr;
    Vellum::Template34Layer* l = Layer(anim);
    // Made in every case and before the template is switched on, though only the case with
    // showNext clicks it.
    PlayObj* next = Obj("btn_next");
    auto* t = MakeTemplate(c.showNext);
    Frames(2);
    // Drops whatever was called during the start-up frames, so that back() below can only show a
    // call caused by the rubbing.
    anim->calls.clear();
    // Events are only queued here; the press takes effect in the Frame() that follows.
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({512, 384}));
    Frame();
    EXPECT_TRUE(l->started);
    anim->percent = 40;
    Frame();
    EXPECT_EQ(anim->calls.back(), "resume");
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({512, 384}));
    Frame();
    EXPECT_EQ(anim->calls.back(), "pause") << "the rubbing stopped";
    // A backward run needs two reports: -100 in one frame, then 0 in the next. The 0 alone is not
    // enough, as the stuck case shows: it reports 0 without a -100 before it and must stay
    // incomplete.
    if (c.endPercent == -100) {
      anim->percent = -100;
      kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({512, 384}));
      Frame();
      anim->percent = 0;  // reported once it has run back
    } else {
      anim->percent = c.endPercent;
      kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({512, 384}));
    }
    Frames(3);
    EXPECT_EQ(l->isLayerCompleted, c.complete);
    EXPECT_EQ(rewards->coins, c.complete ? 6 : 0);
    EXPECT_EQ(rewards->exp, c.complete ? 2 : 0);
    // Three more frames with the layer already complete: a second payment would show as 12 coins
    // instead of 6.
    Frames(3);
    EXPECT_EQ(rewards->coins, c.complete ? 6 : 0) << "paid once";
    if (!c.complete) {
      EXPECT_EQ(t->state, Vellum::Template::STAT_ENABLED);
    } else if (c.showNext) {
      EXPECT_EQ(t->state, Vellum::Template::STAT_WAITING_NEXT);
      EXPECT_TRUE(next->gameObject()->activeSelf());
      // The click is handled at once, as the state is checked with no frame in between.
      next->OnPointerClick();
      EXPECT_EQ(t->state, Vellum::Template::STAT_TIMEOUT);
    } else {
      // Without the button the test only asks that the scene has left its enabled state, not which
      // ending state it has reached.
      EXPECT_NE(t->state, Vellum::Template::STAT_ENABLED);
    }
  }
}

}  // namespace
}  // namespace TemplatesTest

KILN_REGISTER(TemplatesTest::FakeAnimation)
