/*
 * Lets a movable tool pick up draggables and carry them to their targets. OnDrag looks for a piece
 * near the working point, CarryDraggable makes it a child of the tool, and LateUpdate holds it
 * there and lets it test for a target. The carry ends in ReleaseDraggable, reached through
 * SnapDraggableToTarget when the piece finds a target or through OnEndDrag when the drag stops
 * first. What CarryDraggable changes for the ride must be undone there.
 */
#include "templates/creative/drag/template20_tool.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"
#include "templates/creative/drag/template20_draggable.h"

namespace Vellum {

void Template20Tool::Start() {
  MovableTool::Start();
  if (transform()->childCount() > 0) {
    kiln::Vector3 p = transform()->GetChild(0)->localPosition();
    // The first child marks the working point, replacing the configured offset.
    areaOffset = {p.x, p.y};
  }
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sortingOrder = 1;
  draggables.clear();
  for (Template20Draggable* d : kiln::FindObjectsOfType<Template20Draggable>()) {
    draggables.emplace_back(d);
    // OnBeginDrag of the piece refuses to start while this is false, so the finger cannot drag
    // pieces directly in a scene with a tool.
    d->canFollowMouse = false;
  }
}

kiln::Vector3 Template20Tool::WorkingPoint() const {
  return transform()->TransformPoint({areaOffset.x, areaOffset.y, 0});
}

void Template20Tool::OnDrag(kiln::PointerEventData& e) {
  MovableTool::OnDrag(e);
  if (carrying) return;
  kiln::Vector3 w = WorkingPoint();
  // Iterates over a copy because SnappToTarget can call back into SnapDraggableToTarget, which
  // erases from draggables and would invalidate the iterators.
  for (const auto& r : std::vector<kiln::Ref<Template20Draggable>>(draggables)) {
    Template20Draggable* d = r.get();
    if (!d) continue;
    kiln::Vector3 p = d->transform()->position();
    if (kiln::Vector2::Distance({p.x, p.y}, {w.x, w.y}) >= toolScale) continue;
    if (fallToTarget) {
      GetDraggable(d);
      d->SnappToTarget();
      return;
    }
    // Pieces with goToCorrect are picked up only by a tool with fallToTarget, which is handled
    // above.
    if (d->goToCorrect) continue;
    GetDraggable(d);
    return;
  }
}

void Template20Tool::GetDraggable(Template20Draggable* draggable) {
  carrying.reset(draggable);
  CarryDraggable();
}

void Template20Tool::CarryDraggable() {
  Template20Draggable* d = carrying.get();
  if (!d) return;
  PlayObj* p = d->playObj ? d->playObj.get() : d->GetComponent<PlayObj>();
  if (p && p->HasAnimationSlot(PlayObj::IDLE)) p->StopSlotAnimation(PlayObj::IDLE);
  if (auto* poly = d->GetComponent<kiln::PolygonCollider2D>()) poly->set_isTrigger(true);
  d->transform()->SetParent(transform(), true);
  kiln::Vector3 ls = transform()->localScale();
  if (auto* sr = d->GetComponent<kiln::SpriteRenderer>()) {
    sr->sortingOrder += 2;
    if (ls.x < 0) sr->flipX = true;
    if (ls.y < 0) sr->flipY = true;
  }
  if (p) {
    // The original scale is stored before the division, for ReleaseDraggable to restore. As a
    // child the piece is also scaled by the tool: a piece of scale 1 under a tool of scale 2 gets
    // 0.5 and keeps its size. A zero component of the tool's scale is not divided by.
    carryingScale = {p->m_scale.x, p->m_scale.y};
    kiln::Vector3 own = playObj ? playObj->m_scale : kiln::Vector3::one();
    p->m_scale = {own.x != 0 ? p->m_scale.x / own.x : p->m_scale.x, own.y != 0 ? p->m_scale.y / own.y : p->m_scale.y,
                  own.z != 0 ? p->m_scale.z / own.z : p->m_scale.z};
    kiln::Vector3 w = WorkingPoint();
    p->m_position = {w.x, w.y, w.z - 0.1f};
  }
  // Makes SnapIfMovingOver, called from LateUpdate, take effect during the carry.
  d->snapWhileMovingOver = true;
  if (snapSound.hasClip()) {
    if (!snapSound.source) snapSound.source.reset(gameObject()->AddComponent<kiln::AudioSource>());
    AudioPlayer::PlayAudioClip(snapSound.audioClip, snapSound.source.get(), snapSound.audioVoulme,
                               snapSound.soundEndCheck, false);
  }
}

void Template20Tool::LateUpdate() {
  Template20Draggable* d = carrying.get();
  if (!d) return;
  kiln::Vector3 w = WorkingPoint();
  if (d->playObj) d->playObj->m_position = w;
  d->transform()->set_position(w);
  // Comes last because it may place the piece and clear `carrying`.
  d->SnapIfMovingOver();
}

void Template20Tool::OnEndDrag(kiln::PointerEventData& e) {
  MovableTool::OnEndDrag(e);
  if (!carrying) return;
  // Must precede the release, which resets `carrying`.
  carrying->ReturnToStartPosition();
  ReleaseDraggable();
}

void Template20Tool::SnapDraggableToTarget() {
  Template20Draggable* d = carrying.get();
  // A placed piece leaves the list so that OnDrag does not pick it off its target again; dead
  // references go with it.
  std::erase_if(draggables, [&](const kiln::Ref<Template20Draggable>& r) { return !r || r.get() == d; });
  ReleaseDraggable();
}

void Template20Tool::ReleaseDraggable() {
  Template20Draggable* d = carrying.get();
  if (!d) return;
  d->snapWhileMovingOver = false;
  d->transform()->SetParent(nullptr, true);
  kiln::Vector3 ls = transform()->localScale();
  if (auto* sr = d->GetComponent<kiln::SpriteRenderer>()) {
    sr->sortingOrder -= 2;
    if (ls.x < 0) sr->flipX = !sr->flipX;
    if (ls.y < 0) sr->flipY = !sr->flipY;
  }
  // The scale's z is kept at 1: a zero depth scale would make the object's matrix singular.
  if (d->playObj) d->playObj->m_scale = {carryingScale.x, carryingScale.y, 1};
  if (auto* poly = d->GetComponent<kiln::PolygonCollider2D>()) poly->set_isTrigger(false);
  // Cleared at the end; from here LateUpdate stops moving the piece and OnDrag may pick up
  // another.
  carrying.reset(nullptr);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template20Tool)
