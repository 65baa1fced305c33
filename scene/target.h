// Target: a snap spot for dragged objects, invisible in play; a spot rewards once. Foreground: a
// horizontal parallax layer whose scene object follows a target transform at a rate in percent.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class PlayObj;

class Target : public kiln::MonoBehaviour {
  KILN_COMPONENT(Target, kiln::MonoBehaviour)

 public:
  bool targetAcceptsMultipleObjects = false;
  kiln::Ref<kiln::GameObject> targetLines;
  bool _rewardGiven = false;
  bool _finishedSnapping = false;
  bool spotTaken = false;

  bool IsSpotTaken() const { return spotTaken; }
  bool rewardGiven() const { return _rewardGiven; }
  bool finishedSnapping() const { return _finishedSnapping; }
  void FinishSnapping() { _finishedSnapping = true; }
  void TakeSpot();
  void FreeSpot();
  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("targetAcceptsMultipleObjects", &Target::targetAcceptsMultipleObjects).add("targetLines", &Target::targetLines);
  }
};

class Foreground : public kiln::MonoBehaviour {
  KILN_COMPONENT(Foreground, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Transform> target;
  float rate = 0;
  kiln::Ref<PlayObj> m_playObj;
  float m_targetLastX = 0;

  void Awake() override;
  void LateUpdate() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("target", &Foreground::target).add("rate", &Foreground::rate);
  }
};

}  // namespace Vellum
