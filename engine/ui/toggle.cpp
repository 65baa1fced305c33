/*
 * Keeps on/off switches and the groups that make them exclusive in step. A change through Set,
 * whether from a click or from code, stores the state, lets an active group switch the others off
 * or refuse the change, then updates the check mark and runs the callback. A group lists the
 * toggles that registered in OnEnable, so a disabled toggle takes no part in its decisions.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace kiln {

void Toggle::set_group(ToggleGroup* g) {
  group_ = g;
  if (isActiveAndEnabled()) OnEnable();
}

void Toggle::Awake() {
  Selectable::Awake();
  PlayEffect();
}

void Toggle::OnEnable() {
  ToggleGroup* g = group_.get();
  // registeredIn_ remembers where this toggle is listed, because group_ may already name another
  // group; the old list must lose it first.
  if (registeredIn_.get() != g) {
    if (ToggleGroup* old = registeredIn_.get()) old->UnregisterToggle(this);
    registeredIn_ = g;
    if (g) g->RegisterToggle(this);
  }
  // A toggle that comes on in a group turns the others off.
  if (g && isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
  PlayEffect();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredIn_.get()) g->UnregisterToggle(this);
  registeredIn_ = nullptr;
}

void Toggle::PlayEffect() {
  Graphic* g = graphic.get();
  if (!g) return;
  g->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::Set(bool on, bool notify) {
  bool before = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  // isOn_ is already stored, so AnyTogglesOn sees the new value. Switching off the last one finds
  // none on, sets it back to true, and the comparison below then ends the call without a callback.
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Without allowSwitchOff the last toggle that is on stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  if (isOn_ == before) return;
  PlayEffect();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Entries whose toggle no longer exists go too.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r.get() || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Iterates over a copy, since a callback may enable or disable toggles and so change toggles_.
  for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* t = r.get();
    if (!t || t == toggle || !t->isOn_) continue;
    t->isOn_ = false;
    t->PlayEffect();
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn_) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  for (auto& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* t = r.get()) {
      if (sendCallback) t->set_isOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) {
      t->set_isOn(true);
      return;
    }
}

}  // namespace kiln

KILN_REGISTER(kiln::Toggle)
KILN_REGISTER(kiln::ToggleGroup)
