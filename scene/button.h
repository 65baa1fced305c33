// Button: a collider button polled every frame. A press that goes down on its collider invokes
// onClick and plays the click pulse; the pointer entering and leaving it pulses it too. Pulses
// are offsets from the idle scale taken at start, so a pulse cut short (the button switched
// off) leaves no lasting size change: disabling restores the idle scale.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/collider2d.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/callback.h"

namespace Vellum {

class Button : public kiln::MonoBehaviour, public kiln::IPointerEnterHandler, public kiln::IPointerExitHandler {
  KILN_COMPONENT_NAMED(Button, kiln::MonoBehaviour, "Vellum.Button")

 public:
  Callback onClick;
  kiln::Ref<kiln::Collider2D> collider;
  bool enabledClick = true;
  bool playClickAnimation = true;
  // A menu item that receives every hit (set by AttachItem).
  Callback scrollViewItem;

  void AttachItem(Callback::Handler item) { scrollViewItem.Set(std::move(item)); }
  void ForcePulsate() { StartCoroutine(PulsateClick()); }
  void OnPointerEnter(kiln::PointerEventData&) override;
  void OnPointerExit(kiln::PointerEventData&) override;
  kiln::Routine StartPulsate();
  kiln::Routine EndPulsate();
  kiln::Routine PulsateClick();
  // The idle scale and the current pulse offset.
  kiln::Vector3 baseScale() const { return baseScale_; }
  float pulseOffset() const { return offset_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("enabledClick", &Button::enabledClick).add("playClickAnimation", &Button::playClickAnimation);
  }

 private:
  kiln::Routine Pulse(float direction, float until);
  void Apply();
  kiln::Vector3 baseScale_ = kiln::Vector3::one();
  bool started_ = false;
  float offset_ = 0;
};

}  // namespace Vellum
