/*
 * Carries one shown object from its start event to its end. PlayStartEvent begins a countdown that
 * ends in Finish unless a drag stops it; releasing the drag compares the position with the
 * matching target, pays or plays the wrong answer, finishes the object and asks the template for
 * the next. Input counts only while the template is playing.
 */
#include "templates/arcade/timed_drag/template47_draggable.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"
#include "scene/target.h"
#include "templates/arcade/timed_drag/template47.h"

namespace Vellum {

void Template47Draggable::Awake() {
  polygonCollider2D.reset(gameObject()->AddComponent<kiln::PolygonCollider2D>());
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  template47.reset(kiln::FindObjectOfType<Template47>());
  playObj.reset(GetComponent<PlayObj>());
  // Comes last because the search compares sprites and needs spriteRenderer set.
  FindMyTarget();
}

namespace {
// The same picture: one sprite, or two loaded from the same asset (each scene reference and
// each clone may hold a sprite of its own) over the same rectangle of it.
bool SameSprite(const std::shared_ptr<kiln::Sprite>& a, const std::shared_ptr<kiln::Sprite>& b) {
  if (!a || !b) return false;
  if (a == b) return true;
  kiln::Rect ra = a->rect(), rb = b->rect();
  bool sameRect = ra.x == rb.x && ra.y == rb.y && ra.width == rb.width && ra.height == rb.height;
  // Missing textures and empty paths don't count as equal, so two sprites without a known source
  // never match by rectangle alone.
  bool sameSource = (a->texture() && a->texture() == b->texture()) || (!a->assetPath.empty() && a->assetPath == b->assetPath);
  return sameRect && sameSource;
}
}  // namespace

// Without a sprite or a matching target myTarget stays unset, and every drop is then wrong.
void Template47Draggable::FindMyTarget() {
  if (!spriteRenderer || !spriteRenderer->sprite) return;
  for (Target* t : kiln::FindObjectsOfType<Target>()) {
    auto* sr = t->GetComponent<kiln::SpriteRenderer>();
    if (sr && SameSprite(sr->sprite, spriteRenderer->sprite)) myTarget.reset(t);  // the last one wins
  }
}

bool Template47Draggable::TakesInput() const { return template47 && template47->Playing(); }

void Template47Draggable::PlayStartEvent() {
  if (playObj) playObj->TriggerEvent(PlayObj::START);
  // The handle is kept so that OnBeginDrag can cancel the countdown.
  dissapear = StartCoroutine(WaitingForPickUp());
}

void Template47Draggable::AssignStartingTransform(Template47Draggable* from) {
  if (!from) return;
  kiln::Transform* src = from->transform();
  kiln::Transform* t = transform();
  t->set_position(src->position());
  t->set_eulerAngles(src->eulerAngles());
  t->set_localScale(src->localScale());
  // The PlayObj holds its own base placement, which dragging and the drop test read, so it must
  // match the transform.
  if (playObj) {
    playObj->m_position = src->position();
    playObj->set_rotation2D(src->eulerAngles().z);
    playObj->m_scale = src->localScale();
  }
}

kiln::Routine Template47Draggable::WaitingForPickUp() {
  float wait = template47 ? template47->disappearTime : 0;
  co_await kiln::WaitForSeconds{wait};
  Finish();
}

// Shared by the timeout and the drop. The flag refuses later drags and presses, and the collider
// goes off while the end event plays.
void Template47Draggable::Finish() {
  finished = true;
  if (playObj) playObj->TriggerEvent(PlayObj::END);
  if (polygonCollider2D) polygonCollider2D->set_enabled(false);
}

namespace {
kiln::Vector3 PointerWorld(const kiln::PointerEventData& e) {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return {e.position.x, e.position.y, 0};
  return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}
}  // namespace

void Template47Draggable::OnBeginDrag(kiln::PointerEventData& e) {
  if (!TakesInput() || finished || !playObj) return;
  dragging = true;
  // Keeps the grabbed point under the pointer: an object at x 2 grabbed at 1.5 has an offset of
  // 0.5, so a pointer at 3 puts it at 3.5.
  offset = playObj->m_position - PointerWorld(e);
  playObj->TriggerEvent(PlayObj::CLICK);
  // An object in the hand must not time out.
  StopCoroutine(dissapear);
  if (spriteRenderer) spriteRenderer->sortingOrder = 1;
}

void Template47Draggable::OnDrag(kiln::PointerEventData& e) {
  if (!dragging || !draggable || !playObj) return;
  kiln::Vector3 w = PointerWorld(e);
  // Only x and y follow the pointer; z keeps its depth.
  playObj->m_position.x = w.x + offset.x;
  playObj->m_position.y = w.y + offset.y;
  transform()->set_position(playObj->m_position);
}

void Template47Draggable::OnEndDrag(kiln::PointerEventData&) {
  if (!dragging) return;
  dragging = false;
  if (spriteRenderer) spriteRenderer->sortingOrder = 0;
  // The drag state and sorting order are already reset here, so a drag that outlasts the game is
  // put down but not judged.
  if (!TakesInput()) return;
  DraggableReleased();
}

void Template47Draggable::OnPointerDown(kiln::PointerEventData&) {
  // An object that can't be dragged is answered by the press itself, without a target test.
  if (!draggable && !finished && TakesInput()) ReleasedCorrect();
}

void Template47Draggable::DraggableReleased() {
  kiln::Vector3 p = playObj ? playObj->m_position : transform()->position();
  bool hit = false;
  if (myTarget) {
    kiln::Vector3 q = myTarget->transform()->position();
    // The distance is flat, ignoring z, and must be strictly below the reach: 0.6 across and 0.7
    // up is about 0.92, a hit for a reach of one unit.
    hit = std::hypot(p.x - q.x, p.y - q.y) < TARGET_REACH;
  }
  if (hit) ReleasedCorrect();
  else ReleasedWrong();
  Finish();
  // Follows Finish, so this object is already closed to input when the next appears.
  if (template47) template47->SpawnDraggable();
}

void Template47Draggable::ReleasedCorrect() {
  kiln::Vector3 at = transform()->position();
  if (coinsValue != 0)
    if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (expValue != 0)
    if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
  if (playObj) {
    playObj->TriggerEvent(PlayObj::CORRECT);
    playObj->PlaySound(correctSound, false, false);
  }
}

void Template47Draggable::ReleasedWrong() {
  if (!playObj) return;
  playObj->PlaySound(wrongSound, false, false);
  playObj->TriggerEvent(PlayObj::WRONG);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template47Draggable)
