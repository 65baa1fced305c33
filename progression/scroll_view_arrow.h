// ScrollViewArrow: a press-and-hold arrow that moves a list's content, faster every frame it
// is held. The list's own clamping keeps the content in range.
#pragma once

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/scroll_rect.h"

namespace Quorvik {

class ScrollViewArrow : public kiln::MonoBehaviour, public kiln::IPointerDownHandler, public kiln::IPointerUpHandler {
  KILN_COMPONENT(ScrollViewArrow, kiln::MonoBehaviour)

 public:
  float movingSpeed = 350;              // content units per second
  float movingSpeedAcceleration = 10;   // added once per frame while held
  kiln::Ref<kiln::ScrollRect> scrollRect;
  bool pressed = false;
  float currentSpeed = 0;
  bool photoGalleryActive = false;

  void Start() override;
  void LateUpdate() override;
  void OnPointerDown(kiln::PointerEventData&) override;
  void OnPointerUp(kiln::PointerEventData&) override;
  void OnClick();
  void AssignScrollRect(kiln::ScrollRect* list) { scrollRect = list; }
  bool IsPressed() const { return pressed; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("movingSpeed", &ScrollViewArrow::movingSpeed)
        .add("movingSpeedAcceleration", &ScrollViewArrow::movingSpeedAcceleration)
        .add("scrollRect", &ScrollViewArrow::scrollRect);
  }
};

}  // namespace Quorvik
