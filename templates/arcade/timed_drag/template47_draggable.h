// Template47Draggable: an object of the timed-dragging scene (the hidden data object and each
// shown clone). Dragged onto the target that shows its sprite it is correct, dropped elsewhere
// wrong; a non-draggable one counts as correct on every press while it can be grabbed.
#pragma once

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/zelk_sound.h"

namespace kiln {
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace kiln

namespace Vellum {

class PlayObj;
class Target;
class Template47;

class Template47Draggable : public kiln::MonoBehaviour,
                            public kiln::IBeginDragHandler,
                            public kiln::IDragHandler,
                            public kiln::IEndDragHandler,
                            public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template47Draggable, kiln::MonoBehaviour)

 public:
  static constexpr float TARGET_REACH = 1;

  int coinsValue = 0, expValue = 0;
  ZelkSound correctSound, wrongSound;
  bool draggable = true;
  kiln::Vector3 offset;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<Target> myTarget;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<Template47> template47;
  kiln::CoroutineHandle dissapear;
  kiln::Ref<kiln::PolygonCollider2D> polygonCollider2D;
  bool dragging = false;
  bool finished = false;  // dropped, or its pick-up wait ran out

  void Awake() override;
  void FindMyTarget();
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;
  void OnPointerDown(kiln::PointerEventData& e) override;
  void DraggableReleased();
  void ReleasedCorrect();
  void ReleasedWrong();
  void PlayStartEvent();
  void AssignStartingTransform(Template47Draggable* from);
  kiln::Routine WaitingForPickUp();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinsValue", &Template47Draggable::coinsValue)
        .add("expValue", &Template47Draggable::expValue)
        .add("correctSound", &Template47Draggable::correctSound)
        .add("wrongSound", &Template47Draggable::wrongSound)
        .add("draggable", &Template47Draggable::draggable);
  }

 private:
  bool TakesInput() const;
  void Finish();
};

}  // namespace Vellum
