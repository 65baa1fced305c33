// Template48Money: a money pile of the serving scene, shown after a paid order; a tap
// collects it (END animation, or hidden at once).
#pragma once

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class PlayObj;

class Template48Money : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template48Money, kiln::MonoBehaviour)

 public:
  kiln::Ref<PlayObj> playObj;
  bool collected = true;
  bool payPending = false;  // shown and not yet paid: the next tap pays once

  void Awake() override;
  void GiveCoins();
  void OnClick();

 private:
  bool bound_ = false;
};

}  // namespace Vellum
