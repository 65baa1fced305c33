/*
 * A press raises the held flag and loads the starting speed, LateUpdate then moves the content
 * along its local y, and a release just lowers the flag.
 */
#include "progression/scroll_view_arrow.h"

#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

void ScrollViewArrow::Start() {
  gameObject()->AddComponent<kiln::PolygonCollider2D>();
  const std::string& n = gameObject()->name;
  // An up arrow needs both signs flipped: with speed -350 but acceleration +10 a held arrow would
  // slow down, stop and turn back.
  if (n.size() >= 6 && n.compare(n.size() - 6, 6, "up_btn") == 0) {
    movingSpeed = -movingSpeed;
    movingSpeedAcceleration = -movingSpeedAcceleration;
  }
  if (auto* r = GetComponent<kiln::SpriteRenderer>()) {
    r->sortingOrder = 1;
    r->sortingLayerName = "UI";
  }
}

void ScrollViewArrow::OnPointerDown(kiln::PointerEventData&) {
  kiln::Debug::Log("Onclick");
  OnClick();
}

void ScrollViewArrow::OnClick() {
  pressed = true;
  currentSpeed = movingSpeed;
}

void ScrollViewArrow::OnPointerUp(kiln::PointerEventData&) { pressed = false; }

void ScrollViewArrow::LateUpdate() {
  // An arrow held before it has a list does nothing.
  if (!pressed || !scrollRect || !scrollRect->content) return;
  kiln::RectTransform* c = scrollRect->content.get();
  kiln::Vector3 p = c->localPosition();
  p.y += currentSpeed * kiln::Time::deltaTime();
  c->set_localPosition(p);
  // Not scaled by deltaTime, so the gain follows the frame count: 350 becomes 450 after ten held
  // frames.
  currentSpeed += movingSpeedAcceleration;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ScrollViewArrow)
