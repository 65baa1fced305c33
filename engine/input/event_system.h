// EventSystem: turns this frame's pointer state into pointer events on objects (see
// event_handlers.h). The input stage runs Input::BeginFrame, then Process. With fingers on the
// screen each finger is a pointer; otherwise the mouse is (id -1), with hover.
//
// The mouse wheel sends scroll events to what the mouse is over. A drag starts once the press
// moved pixelDragThreshold pixels from where it was pressed (a handler may switch the threshold
// off for its pointer in OnInitializePotentialDrag through useDragThreshold).
//
// What is under a pointer comes from two raycasters: the UI one (set by the UI module; its
// results, top-most first, block the world) and the world one (the 2D colliders under the main
// camera, top-most by sorting layer, then sorting order, then depth).
#pragma once

#include <functional>
#include <vector>

#include "engine/input/event_handlers.h"

namespace kiln {

class EventSystem {
 public:
  using Raycaster = std::function<void(Vector2 screenPoint, std::vector<RaycastResult>& out)>;

  static void Process();

  // The UI module sets this; results top-most first, marked ui = true.
  static void SetUIRaycaster(Raycaster raycaster);
  // Replaces the world raycaster (nullptr: back to the default).
  static void SetWorldRaycaster(Raycaster raycaster);
  // Everything under the screen point, the top-most first (UI before the world).
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // The default world raycast: colliders under the main camera, sorted as described above.
  static void RaycastWorld(Vector2 screenPoint, std::vector<RaycastResult>& out);

  // True while the pointer (-1 the mouse, else a finger id) is over a UI element.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The data of a pointer this frame (nullptr when it is not tracked).
  static const PointerEventData* pointer(int pointerId);

  // The selected object (see ISelectHandler); null when none.
  static GameObject* currentSelectedGameObject();
  // Deselects the current object (OnDeselect) and selects `go` (OnSelect); nothing when it is
  // already the selected one.
  static void SetSelectedGameObject(GameObject* go);

  static bool enabled();
  static void SetEnabled(bool enabled);
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);
  // Whether the classic mouse messages (IMouseHandlers) are sent (default true).
  static bool sendMouseMessages();
  static void SetSendMouseMessages(bool send);

  // The first object from `go` up its parents that has an active, enabled handler H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);
  // Calls the handler on every active, enabled H of `go`; true when there was one.
  template <class H>
  static bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&));
  // Execute on `go`, else on its parents, up to the first that handles; returns that object.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&));

  // Forgets every pointer and setting (raycasters included).
  static void ResetForTests();

 private:
  static bool CanHandle(Component* c);
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (dynamic_cast<H*>(c.get()) && CanHandle(c.get())) return t->gameObject();
  return nullptr;
}

template <class H>
bool EventSystem::Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  if (!go) return false;
  // A handler may add or destroy components: call through handles of a copy.
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && CanHandle(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get())
      if (auto* h = dynamic_cast<H*>(c)) (h->*fn)(data);
  return !targets.empty();
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, data, fn);
  return target;
}

}  // namespace kiln
