/*
 * Runs a salon tool's drag, sound and lock. Start builds the action list and, for a priced or
 * ad-locked object, adds the lock, which then keeps drags from starting. Releasing the pointer may
 * begin an unlock by setting state to DISABLED; Update waits in that state until the lock reports
 * ENABLED, then frees the tool and saves a purchase.
 */
#include "templates/creative/salon/template52_tool.h"

#include "core/saved_data.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/render/camera.h"
#include "scene/play_obj.h"
#include "scene/tool_lock.h"
#include "templates/creative/drag/template20.h"
#include "templates/creative/salon/template52.h"

namespace Vellum {

void Template52Tool::Start() {
  MovableTool::Start();
  // Derived tools must call this Start before adding their own actions, or this clear would wipe
  // them. It also keeps the sound first in the list.
  ToolMethods.clear();
  kiln::Ref<Template52Tool> self(this);
  ToolMethods.push_back([self](Template52Layer*) {
    if (self) self->PlayActionSound();
  });
  PlayObj* p = playObj.get();
  if (p && (p->lockedWithAd || p->lockedWithCoins > 0)) {
    // The tool moves under a holder object that shows its lock's badge.
    auto* lock = gameObject()->AddComponent<ToolLock>();
    lock->InitItemLock(p);
    draggableLock.reset(lock);
  }
}

bool Template52Tool::LockActive() const { return draggableLock && draggableLock->LockActive(); }

void Template52Tool::OnBeginDrag(kiln::PointerEventData& e) {
  if (LockActive()) return;
  MovableTool::OnBeginDrag(e);
  if (Template52* t = template52.get()) t->PlaySound(tool_sound);
}

void Template52Tool::OnDrag(kiln::PointerEventData& e) {
  if (!active) return;  // a locked tool was not picked up
  MovableTool::OnDrag(e);
}

void Template52Tool::OnEndDrag(kiln::PointerEventData& e) {
  if (!active) return;
  MovableTool::OnEndDrag(e);
  if (Template52* t = template52.get()) t->StopSound();
}

void Template52Tool::OnPointerUp(kiln::PointerEventData&) {
  // DISABLED here means that an unlock is under way; Update acts on the lock in no other state.
  if (draggableLock && draggableLock->TryRemoveLock()) state = DISABLED;
  if (Template52* t = template52.get()) t->StopSound();
}

void Template52Tool::OnPointerExit(kiln::PointerEventData&) {
  if (Template52* t = template52.get()) t->StopSound();
}

void Template52Tool::Update() {
  if (state != DISABLED || !draggableLock || draggableLock->state != ToolLock::ENABLED) return;
  transform()->SetParent(nullptr, true);
  // Leaving DISABLED makes the steps here run once for each unlock.
  state = ENABLED;
  if (!draggableLock->purchaseMade) return;
  // Cleared so that one purchase is saved once; an unlock without a purchase has already returned
  // above.
  draggableLock->purchaseMade = false;
  if (!playObj || !playObj->lockIsConsumable) SavePurchases();
}

void Template52Tool::SavePurchases() {
  kiln::Camera* cam = kiln::Camera::main();
  Template52* t = cam ? cam->GetComponent<Template52>() : nullptr;
  if (!t || !playObj) return;
  // The list in memory grows even when the object tested next is absent; in that case nothing is
  // written to the saved data.
  t->unlockedDraggablesList.push_back(playObj->imgID);
  if (kiln::GameObject::Find("Quorvik"))
    Quorvik::SavedData::SetString(t->PurchasedDraggablesKey(), Template20::JoinIds(t->unlockedDraggablesList));
}

void Template52Tool::PlayActionSound() {
  if (!active) return;
  if (Template52* t = template52.get()) t->PlaySound(sound_action);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template52Tool)
// The tools start before the template, whose unlock restore needs their locks.
KILN_EXECUTION_ORDER(Vellum::Template52Tool, -10)
