/*
 * Ends a scene when all its rub layers report completion. Start collects the layers and hides the
 * next button; Update polls them and either ends the scene or shows that button.
 */
#include "templates/creative/rubbing/template34.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "templates/creative/rubbing/template34_layer.h"

namespace Vellum {

void Template34::Start() {
  Template::Start();
  allLayers.clear();
  for (Template34Layer* l : kiln::FindObjectsOfType<Template34Layer>()) {
    l->animateOnHold = animateOnHold;
    allLayers.emplace_back(l);
  }
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next"))
    if (PlayObj* p = next->GetComponent<PlayObj>()) {
      btnNext.reset(p);
      kiln::Ref<Template34> self(this);
      p->onClick.AddListener([self] {
        // The listener may be called after the scene object is gone, so it checks the reference
        // before the state.
        if (self && (self->state == STAT_ENABLED || self->state == STAT_WAITING_NEXT)) self->OnNextButtonCLick();
      });
      next->SetActive(false);
    }
}

void Template34::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  // With no layers the loop finds nothing unfinished, and the scene ends on its first enabled
  // update.
  for (const auto& l : allLayers)
    if (l && !l->isLayerCompleted) return;
  if (!showNextButton) {
    PlayEndAnimationsAndSounds();
  } else {
    if (btnNext) btnNext->gameObject()->SetActive(true);
    state = STAT_WAITING_NEXT;
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template34)
