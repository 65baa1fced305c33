// Pointer handler interfaces. A component that inherits one (next to its Behaviour base) gets
// that event while it is active and enabled. The event goes to the top-most UI element under
// the pointer, else to the top-most 2D collider's object (or the nearest parent that handles
// it). Events run in the input stage, before the frame's updates.
//
// The engine's classic mouse messages on colliders are in IMouseHandlers.
#pragma once

#include "engine/input/pointer_event_data.h"

namespace kiln {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler();
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Released over the same object it was pressed on (and not turned into a drag of another one).
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
// A drag begins once the pressed pointer moved pixelDragThreshold pixels.
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& e) = 0;
};

// The mouse wheel over the object (scrollDelta holds the steps, y up).
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection: a press selects the nearest object (from the pressed one up its parents) with a
// select handler, and deselects the one selected before; a press on nothing selectable
// deselects. EventSystem::SetSelectedGameObject does the same from code.
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(PointerEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(PointerEventData& e) = 0;
};

// The classic per-collider mouse messages (primary pointer only; touches drive it too):
// down on the collider under the pointer, drag every frame while held, up to the collider
// that was pressed wherever the release is, up-as-button when released over that same
// collider, enter / over / exit while hovering. UI in front blocks them as it blocks events.
class IMouseHandlers {
 public:
  virtual ~IMouseHandlers();
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseExit() {}
};

}  // namespace kiln
