/*
 * Counts presses in a row inside one rectangle by polling the pointer each frame. Start clears the
 * shared count, so an area that starts later discards taps already made.
 */
#include "testertools/action_button.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace Quorvik {

void ActionButton::Start() {
  rect_transform = gameObject()->GetComponent<kiln::RectTransform>();
  actions_couted_ = 0;
}

void ActionButton::Update() {
  // True only in the frame of the press, so holding the button counts once.
  if (!rect_transform || !kiln::Input::GetMouseButtonDown(0)) return;
  kiln::Vector3 p = kiln::Input::mousePosition();
  if (kiln::RectTransformUtility::RectangleContainsScreenPoint(*rect_transform, {p.x, p.y}, nullptr))
    ++actions_couted_;
  else
    actions_couted_ = 0;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ActionButton)
