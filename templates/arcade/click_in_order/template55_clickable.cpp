/*
 * Handles taps on the objects of the scene and marks the matching indicators. A click goes through
 * Tapped, which ignores closed objects, marks the linked indicator, changes the look, moves the
 * link to a still open indicator and only then reports to Template55. The template opens an object
 * either by Activate or by setting isActive directly.
 */
#include "templates/arcade/click_in_order/template55_clickable.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"
#include "templates/arcade/click_in_order/template55.h"

namespace Vellum {

void Template55Indicator::Start() {
  if (PlayObj* p = GetComponent<PlayObj>()) p->TriggerEvent(PlayObj::CODE_ANI);
}

void Template55Indicator::Clicked() {
  if (clickedCorrectSprite)
    if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sprite = clickedCorrectSprite;
  isClicked = true;
}

void Template55Clickable::Start() {
  template55.reset(kiln::FindObjectOfType<Template55>());
  // The link may already be set, by the scene data or by the template's FindClickable, and must
  // not be replaced by the first match.
  if (indicator) return;
  for (Template55Indicator* i : kiln::FindObjectsOfType<Template55Indicator>())
    if (i->objectLink == objID) {
      indicator.reset(i);
      return;
    }
}

void Template55Clickable::OnPointerClick(kiln::PointerEventData&) { Tapped(); }

void Template55Clickable::Tapped() {
  if (!isActive) return;
  if (!objID.empty() && indicator) indicator->Clicked();
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) {
    if (clickedSprite) sr->sprite = clickedSprite;
    else if (activeSprite) sr->sprite = activeSprite;
    if (bringItemOnTop) sr->sortingOrder = 1;
  } else if (auto* mr = GetComponent<kiln::MeshRenderer>()) {
    mr->sortingOrder = 1;
  }
  // Must come after the mark and before the report: in sequence mode Template55::Clicked reads the
  // new link to tell whether this object is still needed.
  FindActiveIndicator();
  // This object may be gone after the report, so the reference is asked before any member is
  // touched again.
  kiln::Ref<Template55Clickable> self(this);
  if (Template55* t = template55.get()) t->Clicked(this);
  if (!self) return;
  if (disableCollidersOnClick) DisableColliders();
  if (PlayObj* p = GetComponent<PlayObj>()) p->StopSlotAnimation(PlayObj::CODE_ANI);
}

void Template55Clickable::Activate() {
  if (activeSprite)
    if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sprite = activeSprite;
  if (PlayObj* p = GetComponent<PlayObj>()) p->TriggerEvent(PlayObj::CODE_ANI);
  isActive = true;
  for (kiln::Collider2D* c : GetComponents<kiln::Collider2D>()) c->set_enabled(true);
}

void Template55Clickable::DisableColliders() {
  for (kiln::Collider2D* c : GetComponents<kiln::Collider2D>()) c->set_enabled(false);
}

// Without an open match the link stays on the indicator just marked, whose isClicked then tells
// the template that this object is done.
void Template55Clickable::FindActiveIndicator() {
  for (Template55Indicator* i : kiln::FindObjectsOfType<Template55Indicator>())
    if (i->objectLink == objID && !i->isClicked) {
      indicator.reset(i);
      return;
    }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template55Clickable)
KILN_REGISTER(Vellum::Template55Indicator)
