/*
 * Turns a memory card on a tap and tells the template when its front is up. Tapped filters the
 * taps and starts Flip; the template later calls foundCorrect for a match or FlipCardBack for a
 * mismatch, which runs the same Flip the other way. The direction is read from the sprite on show,
 * so no separate face-up flag is kept.
 */
#include "templates/arcade/memory_cards/template27_card.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "scene/play_obj.h"
#include "templates/arcade/memory_cards/template27.h"

namespace Vellum {

void Template27Card::Awake() {
  // The tap needs a box; made at once so that the card is tappable from its first frame.
  kiln::BoxCollider2D* box = GetComponent<kiln::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<kiln::BoxCollider2D>();
  box->set_isTrigger(true);
}

void Template27Card::Start() {
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (spriteRenderer) spriteRenderer->sprite = back;
  playObj.reset(GetComponent<PlayObj>());
  template27.reset(kiln::FindObjectOfType<Template27>());
}

void Template27Card::OnPointerClick(kiln::PointerEventData&) { Tapped(); }

void Template27Card::Tapped() {
  Template27* t = template27.get();
  if (!t || t->selectedCard.get() == this) return;
  // A tap on a card still turning is ignored: restarting the turn would count it twice.
  if (isTurning()) return;
  if (!canFlip) return;  // a matched card is not counted
  // Last of the checks, because a true answer already counts this card as turned.
  if (!t->CanFlipCard()) return;
  StopCoroutine(flipping);
  flipping = StartCoroutine(Flip());
  if (playObj) playObj->TriggerEvent(PlayObj::CLICK);
}

// With stepSize 9 the sprite changes after 10 steps, at 90 degrees, where 180 is added; the angle
// then runs from 270 to 360 and the turn ends after 20 steps.
kiln::Routine Template27Card::Flip() {
  kiln::Ref<Template27Card> self(this);
  auto angles = [this]() -> kiln::Vector3* { return playObj ? &playObj->m_eulerAngles : nullptr; };
  if (kiln::Vector3* a = angles()) *a = {0, 0, 0};
  float counter = 0;
  bool swapped = false;
  const bool toFront = !(spriteRenderer && spriteRenderer->sprite == front);
  std::shared_ptr<kiln::Sprite> target = toFront ? front : back;
  if (!toFront) {
    // The turn is handed back as the card starts to close, not when it lies face down.
    if (template27) template27->CardFlippedBack();
  } else if (flipSound.hasClip() && playObj) {
    playObj->PlaySound(flipSound, false, false);
  }
  while (true) {
    if (kiln::Vector3* a = angles()) a->y += stepSize;
    counter += stepSize;
    bool finished = false;
    if (counter >= 90 && !swapped) {
      if (spriteRenderer) spriteRenderer->sprite = target;
      swapped = true;
      if (kiln::Vector3* a = angles()) a->y += 180;  // the new face is not mirrored
    } else if (counter == 180) {
      // Only an exact match ends the loop, so the steps must land on 180 after the sprite change.
      finished = true;
    }
    co_await kiln::NextFrame{};
    // The card may have been destroyed during the wait; no member may be used then.
    if (!self) co_return;
    if (finished) break;
  }
  if (kiln::Vector3* a = angles()) *a = {0, 0, 0};
  if (toFront && template27) template27->CardSelected(this);
}

void Template27Card::FlipCardBack() {
  StopCoroutine(flipping);
  flipping = StartCoroutine(Flip());
}

void Template27Card::foundCorrect() {
  canFlip = false;
  for (kiln::Collider2D* c : GetComponents<kiln::Collider2D>()) c->set_enabled(false);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template27Card)
