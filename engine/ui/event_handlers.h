// Pointer events of the user interface. The input module finds the object under the pointer
// (UIRaycaster for UI, colliders for the world) and calls these handlers through ExecuteEvents:
// the first object from the target up through its parents that has a handler gets the event.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace kiln {

struct PointerEventData {
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  int pointerId = -1;  // -1 mouse, 0.. touches
  Vector2 position, delta, pressPosition;
  InputButton button = InputButton::Left;
  int clickCount = 0;
  float clickTime = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;
  // Objects involved in the current event; valid for the call only.
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  void Use() { used = true; }
};

struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler { virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler : virtual IEventSystemHandler { virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler : virtual IEventSystemHandler { virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler : virtual IEventSystemHandler { virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler : virtual IEventSystemHandler { virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IBeginDragHandler : virtual IEventSystemHandler { virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler : virtual IEventSystemHandler { virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler : virtual IEventSystemHandler { virtual void OnEndDrag(PointerEventData& e) = 0; };

struct ExecuteEvents {
  // Handlers of type H on the object itself (enabled behaviours only).
  template <class H>
  static std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
      if (c->destroyed()) continue;
      auto* h = dynamic_cast<H*>(c.get());
      if (!h) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
      out.push_back(h);
    }
    return out;
  }
  // The object, or its nearest parent, that handles H; null when none does.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
  }
  // Calls fn on every H handler of the object; true when there was one.
  template <class H, class Fn>
  static bool Execute(GameObject* go, PointerEventData& e, Fn fn) {
    auto hs = HandlersOn<H>(go);
    for (H* h : hs) fn(*h, e);
    return !hs.empty();
  }
  // Execute on the handling object found from go up; returns that object or null.
  template <class H, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, Fn fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, e, fn);
    return target;
  }
};

}  // namespace kiln
