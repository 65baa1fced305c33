// UIRaycaster: the UI hit test. RaycastAll lists the graphics under a screen point, top-most
// first: overlay canvases above camera and world canvases, then higher canvas sortingOrder
// (later enabled on ties), then later in the canvas's drawing order (children above parents,
// later siblings above earlier ones). Only active, enabled graphics with raycastTarget count,
// and none under a CanvasGroup that does not block raycasts.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kiln {

class Canvas;
class Camera;
class GameObject;
class Graphic;

struct RaycastResult {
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
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // The top-most hit, or a result with a null gameObject.
  static RaycastResult Raycast(Vector2 screenPoint);
};

}  // namespace kiln
