// What a pointer handler is told: where the pointer is and was pressed, how far it moved this
// frame, what it is over, what it pressed and what it drags.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kiln {

// One object under the pointer. UI results come from the UI raycaster, world results from the
// 2D colliders under the main camera.
struct RaycastResult {
  Ref<GameObject> gameObject;
  bool ui = false;
  float distance = 0;     // world: depth in front of the camera
  int sortingLayer = 0;   // world: place of the renderer's sorting layer (higher is on top)
  int sortingOrder = 0;
  int depth = 0;          // UI: drawing depth (higher is on top), as the UI raycaster says
  Vector3 worldPosition;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.get() != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  int pointerId = -1;  // -1 the mouse, else the finger id
  PointerButton button = PointerButton::Left;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // movement since the previous frame
  Vector2 pressPosition;
  Vector2 scrollDelta;    // mouse wheel steps this frame (y up)
  int clickCount = 0;
  float clickTime = 0;    // unscaled time of the last press
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;     // the object the pointer is over (that got the enter)
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and its parents that got the enter

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace kiln
