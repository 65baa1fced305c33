// PulsateButton: draws attention to a button by a short squeeze-and-swell of its scale,
// repeated without end. It runs on real time, so it keeps pulsing while the game is paused.
//
// One second after start, and then every 2.725 s while the object is active by itself, one
// real-time tween sequence scales the object to 0.9 x its start scale in 0.075 s, to 1.1 x in
// 0.15 s and back to the start scale in 0.15 s.
#pragma once

#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class PulsateButton : public kiln::MonoBehaviour {
  KILN_COMPONENT(PulsateButton, kiln::MonoBehaviour)

 public:
  static constexpr float STEP_DURATION = 0.15f;
  static constexpr float PAUSE_DURATION = 2.5f;

  // The local scale when the component starts; every pulse ends on it.
  kiln::Vector3 originalScale = kiln::Vector3::one();

  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("originalScale", &PulsateButton::originalScale);
  }

 private:
  kiln::Routine Pulse();
};

}  // namespace Quorvik
