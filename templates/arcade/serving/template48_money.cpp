/*
 * Shows a money pile through GiveCoins and takes it away on the first tap, with collected blocking
 * further taps until the pile is shown again.
 */
#include "templates/arcade/serving/template48_money.h"

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "scene/play_obj.h"

namespace Vellum {

void Template48Money::Awake() {
  playObj.reset(GetComponent<PlayObj>());
  if (!playObj || bound_) return;
  bound_ = true;
  // The listener holds a Ref and tests it, so a click after this component is gone does nothing.
  kiln::Ref<Template48Money> self(this);
  playObj->onClick.AddListener([self] {
    if (Template48Money* m = self.get()) m->OnClick();
  });
}

void Template48Money::GiveCoins() {
  collected = false;
  payPending = true;
  if (!playObj) {
    gameObject()->SetActive(true);
    return;
  }
  playObj->StopSlotAnimation(PlayObj::END);
  gameObject()->SetActive(true);
  playObj->TriggerEvent(PlayObj::START);
}

void Template48Money::OnClick() {
  if (collected) return;
  collected = true;
  if (playObj && playObj->HasAnimationSlot(PlayObj::END)) playObj->TriggerEvent(PlayObj::END);
  else gameObject()->SetActive(false);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template48Money)
