/*
 * Lets the player pick up foods already on the plate. Grabbing the top item moves it alone, while
 * grabbing a lower one moves every active plate item together. OnBeginDrag fixes that choice in
 * topFood and collects the items in foodCont, and both OnDrag and OnRelease rely on them. On
 * release the moved items are either removed at the trash bin or sent back to startPosition.
 */
#include "templates/arcade/serving/template48_food_cont.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "scene/play_obj.h"
#include "templates/arcade/serving/template48.h"

namespace Vellum {

namespace {
Template48* Serving() {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->GetComponent<Template48>() : nullptr;
}
kiln::Vector3 PointerWorld(const kiln::PointerEventData& e) {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return {e.position.x, e.position.y, 0};
  return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}
}  // namespace

void Template48FoodCont::Start() {
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
}

void Template48FoodCont::CalculateOffset(kiln::Vector3 pointer) {
  if (playObj) offset = playObj->m_position - pointer;
}

// The lowest local z is on top: among 0, -0.1 and -0.2 it is the item at -0.2. The strict
// comparison lets the item meet itself in foodCont, and items with equal z both count as top.
bool Template48FoodCont::IsThisTopFood() const {
  float z = transform()->localPosition().z;
  for (const auto& c : foodCont)
    if (c && c->transform()->localPosition().z < z) return false;
  return true;
}

void Template48FoodCont::OnBeginDrag(kiln::PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  if (Template48* t = Serving()) t->ShowTrashBin(true);
  foodCont.clear();
  for (Template48FoodCont* c : kiln::FindObjectsOfType<Template48FoodCont>())
    if (c->isActiveAndEnabled()) foodCont.emplace_back(c);
  topFood = IsThisTopFood();
  kiln::Vector3 w = PointerWorld(e);
  if (topFood) {
    CalculateOffset(w);
  } else {
    // Each item stores its own distance to the pointer, so the stack keeps its shape while it
    // moves.
    for (const auto& c : foodCont)
      if (c && c->playObj) c->CalculateOffset(w);
  }
  dragging = true;
}

void Template48FoodCont::Follow(kiln::Vector3 w) {
  if (!playObj) return;
  // A return still running from an earlier release would write the position too and pull the item
  // away from the pointer.
  StopCoroutine(home_);
  kiln::Vector3 p{w.x + offset.x, w.y + offset.y, playObj->m_position.z};
  playObj->m_position = p;
  transform()->set_position(p);
}

void Template48FoodCont::OnDrag(kiln::PointerEventData& e) {
  if (!dragging) return;
  kiln::Vector3 w = PointerWorld(e);
  if (topFood) {
    Follow(w);
  } else {
    for (const auto& c : foodCont)
      if (c) c->Follow(w);
  }
}

void Template48FoodCont::OnRelease() {
  if (!dragging) return;
  dragging = false;
  Template48* t = Serving();
  if (t && t->ThrownAwayFood(GetComponent<kiln::PolygonCollider2D>())) {
    if (topFood) {
      t->RemoveFood(playObj.get());
      kiln::Destroy(gameObject());
    } else {
      for (const auto& c : foodCont) {
        if (!c) continue;
        t->RemoveFood(c->playObj.get());
        kiln::Destroy(c->gameObject());
      }
    }
  } else {
    // foodCont lists every active item even when only the top one was dragged, so the others are
    // filtered out here. The handle is kept in home_ for Follow to stop.
    for (const auto& c : foodCont)
      if (c && c->isActiveAndEnabled() && (!topFood || c.get() == this)) c->home_ = c->StartCoroutine(c->MoveToStartPosition());
  }
  if (t) t->ShowTrashBin(false);
}

kiln::Routine Template48FoodCont::MoveToStartPosition() {
  constexpr float SPEED = 15;
  while (playObj) {
    kiln::Vector3 p = playObj->m_position;
    float dx = startPosition.x - p.x, dy = startPosition.y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0.01f) break;
    float step = std::min(d, SPEED * kiln::Time::deltaTime());
    // Only x and y are eased. The depth jumps to its start value on the first step, which restores
    // the stacking order at once.
    kiln::Vector3 q{p.x + dx / d * step, p.y + dy / d * step, startPosition.z};
    playObj->m_position = q;
    transform()->set_position(q);
    co_await kiln::NextFrame{};
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template48FoodCont)
