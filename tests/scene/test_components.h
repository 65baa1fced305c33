// Components that tests put in their scenes: a stand-in animation controller, a template that
// waits for its objects' end animations, one that skips itself and a map template.
#pragma once

#include <vector>

#include "scene/animation_slots.h"
#include "scene/game_manager.h"
#include "scene/template.h"

namespace VellumTest {

// Plays every slot for `slotFrames` frames; counts the plays per key.
class FakeAnimator : public kiln::MonoBehaviour, public Vellum::AnimationSlots {
  KILN_COMPONENT(FakeAnimator, kiln::MonoBehaviour)

 public:
  int slotFrames = 10;
  std::vector<Event> played;
  Event playing = Vellum::PlayObjEvent::NONE;
  int left = 0;

  void PlayAnimationSlot(Event key) override {
    played.push_back(key);
    if (key == Vellum::PlayObjEvent::END) {
      playing = key;
      left = slotFrames;
    }
  }
  void StopAnimationSlot(Event) override { left = 0; }
  void PauseAnimationSlot(Event) override {}
  void ResumeAnimationSlot(Event) override {}
  int GetAnimationSlotCompletedPercentage(Event) override { return left > 0 ? 50 : 100; }
  bool HasAnimationSlot(Event key) override { return key == Vellum::PlayObjEvent::END; }
  bool HasPlayingSlot(Event key, bool) const override { return left > 0 && key == playing; }
  bool HasPlayingExcept(bool, const std::vector<Event>& except) override {
    if (left <= 0) return false;
    for (Event e : except)
      if (e == playing) return false;
    return true;
  }
  Vellum::AnimationDelta Animate() override {
    if (left > 0) --left;
    return {};
  }
  std::function<void(float)> FollowFill(Event) override { return nullptr; }
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("slotFrames", &FakeAnimator::slotFrames);
  }
};

// Completes only when every object's animations have ended.
class WaitingTemplate : public Vellum::Template {
  KILN_COMPONENT(WaitingTemplate, Vellum::Template)

 public:
  bool SoundsAndAnimationsEndedIn() override {
    Template::SoundsAndAnimationsEndedIn();
    for (const auto& ref : objects)
      if (Vellum::PlayObj* p = ref.get(); p && !p->AnimationsEnded()) return false;
    return true;
  }
};

// Decides at creation that its scene is not shown.
class SkippingTemplate : public Vellum::Template {
  KILN_COMPONENT(SkippingTemplate, Vellum::Template)

 public:
  void CheckSkip() override {
    if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->ForceOverlayAlpha(1);
    state = STAT_SKIP;
  }
};

// A map scene: it joins the queue of visited maps.
class MapTemplate : public Vellum::Template {
  KILN_COMPONENT(MapTemplate, Vellum::Template)

 public:
  bool randomBranch = false;
  bool IsMapScene() const override { return true; }
  bool JoinsMapQueue() const override { return !randomBranch; }
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("randomBranch", &MapTemplate::randomBranch);
  }
};

}  // namespace VellumTest
