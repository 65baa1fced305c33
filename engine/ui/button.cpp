/*
 * Derives a control's state from two pointer flags and the groups above it, then fades its graphic
 * to the matching colour. The pointer handlers update a flag and reapply the tint; Update
 * reapplies it too, which picks up changes made elsewhere, such as a CanvasGroup switched off
 * higher up. Button sends clicks and direct Press calls through one gate before onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace kiln {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (g && g->enabled()) {
      if (!g->interactable) return false;
      // This group has already had its say; stopping here keeps groups higher up from blocking the
      // control.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Needs both flags: leaving while the button is held gives Normal, and coming back gives Pressed
  // again.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTint() {
  Graphic* g = graphic();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // Clears any colour left from an earlier ColorTint transition.
    g->tint = Color::white();
    return;
  }
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Disabled: c = colors.disabledColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    default: c = colors.normalColor; break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::Awake() { ApplyTint(); }
void Selectable::Update() { ApplyTint(); }

void Selectable::OnDisable() {
  // Forgets the pointer so the control does not come back highlighted or pressed when enabled
  // again.
  pointerDown_ = pointerInside_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTint();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

}  // namespace kiln

KILN_REGISTER(kiln::Selectable)
KILN_REGISTER(kiln::Button)
