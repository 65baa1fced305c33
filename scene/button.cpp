/*
 * Polls the mouse to detect presses on the button's collider and animates its scale with
 * coroutines. Every pulse changes the one shared offset, which Apply adds to the scale captured in
 * Start, so overlapping pulses add up instead of overwriting each other.
 */
#include "scene/button.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"

namespace Vellum {

void Button::Start() {
  collider.reset(GetComponent<kiln::Collider2D>());
  baseScale_ = transform()->localScale();
  started_ = true;
}

void Button::OnDisable() {
  StopAllCoroutines();
  offset_ = 0;
  // Before Start the base scale is still the default of one, and applying it would overwrite the
  // object's own scale.
  if (started_) Apply();
}

void Button::Apply() {
  transform()->set_localScale({baseScale_.x + offset_, baseScale_.y + offset_, baseScale_.z + offset_});
}

void Button::Update() {
  if (!kiln::Input::GetMouseButtonDown(0)) return;
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam || !collider) return;
  kiln::Vector3 w = cam->ScreenToWorldPoint(kiln::Input::mousePosition());
  // A ray of zero length: the collider under the point.
  if (kiln::Physics2D::OverlapPoint({w.x, w.y}) != collider.get()) return;
  if (scrollViewItem) scrollViewItem.Invoke();
  if (!enabledClick) return;
  // A click handler may destroy this button or deactivate its object, so both are checked before a
  // coroutine is started on it.
  kiln::Ref<Button> self(this);
  onClick.Invoke();
  if (self && gameObject()->activeInHierarchy() && playClickAnimation) StartCoroutine(PulsateClick());
}

void Button::OnPointerEnter(kiln::PointerEventData&) {
  if (enabledClick) StartCoroutine(StartPulsate());
}
void Button::OnPointerExit(kiln::PointerEventData&) {
  if (enabledClick) StartCoroutine(EndPulsate());
}

kiln::Routine Button::Pulse(float direction, float until) {
  // SmoothStep eases the steps in: at i = 0.5 the offset moves by 0.0125, and from i = 1 by the
  // full 0.025. A run to 0.7 moves it about 0.046, one to 1.3 about 0.19.
  for (float i = 0; i < until; i += 0.1f) {
    float w = kiln::Mathf::SmoothStep(0, 1, i >= 1 ? 1 : i);
    offset_ += direction * 0.025f * w;
    Apply();
    co_await kiln::WaitForSeconds{0.015f};
  }
}

kiln::Routine Button::StartPulsate() { co_await Pulse(1, 0.7f); }
kiln::Routine Button::EndPulsate() { co_await Pulse(-1, 0.7f); }
kiln::Routine Button::PulsateClick() {
  co_await Pulse(-1, 1.3f);
  co_await Pulse(1, 1.3f);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Button)
