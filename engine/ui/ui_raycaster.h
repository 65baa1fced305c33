// UIRaycaster: the UI hit test. RaycastAll lists the graphics under a screen point, top-most
// first: overlay canvases above camera and world canvases, then higher canvas sortingOrder
// (later enabled on ties), then later in the canvas's drawing order (children above parents,
// later siblings above earlier ones). Only active, enabled graphics with raycastTarget count,
// and none under a CanvasGroup that does not block raycasts.
// The UI module installs it as the event system's UI raycaster when it loads.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/input/pointer_event_data.h"

namespace kiln {

class Canvas;
class Camera;
class GameObject;
class Graphic;

struct UIRaycastHit {
  GameObject* gameObject = nullptr;  // valid for the current call only
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;          // null for overlay canvases
  int sortingOrder = 0;
  int depth = 0;                     // place in its canvas's drawing order
  Vector2 screenPosition;
  Vector3 worldPosition;
};

struct UIRaycaster {
  static std::vector<UIRaycastHit> RaycastAll(Vector2 screenPoint);
  // The top-most hit, or a hit with a null gameObject.
  static UIRaycastHit Raycast(Vector2 screenPoint);
  // The same hits as the event system's results (ui = true), top-most first.
  static void RaycastForEvents(Vector2 screenPoint, std::vector<RaycastResult>& out);
  // Makes RaycastForEvents the event system's UI raycaster (done when the module loads; call
  // again after EventSystem::ResetForTests).
  static void Install();
};

}  // namespace kiln
