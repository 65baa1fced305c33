/*
 * Drags work on the logical position in PlayObj, not on the transform: the grab offset is taken at
 * the start, each drag event writes m_position, and the release starts a routine that walks it
 * back to startingPos. Tool adds a lock cycle on top. Ending a drag on a locked tool sets its
 * state to DISABLED, after which Update watches the ToolLock, enables the tool again when the lock
 * opens and saves a purchase. Trigger contacts with erase and draw layers start effects only while
 * the tool is held.
 */
#include "scene/movable_tool.h"

#include "scene/tool_layers.h"

#include <string>

#include "core/saved_data.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "scene/tool_lock.h"
#include "scene/unlocked_tools.h"

namespace Vellum {

void MovableTool::Awake() { playObj.reset(GetComponent<PlayObj>()); }

void MovableTool::Start() {
  startingPos = transform()->position();
  camera.reset(kiln::Camera::main());
}

kiln::Vector3 MovableTool::PointerWorld(const kiln::PointerEventData& e) const {
  kiln::Camera* cam = camera ? camera.get() : kiln::Camera::main();
  // Without a camera the screen position is used as the world position.
  if (!cam) return {e.position.x, e.position.y, 0};
  return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}

// Keeps the tool from jumping to the pointer. A tool at x 5 grabbed at x 4.5 gets offset 0.5, so a
// pointer at x 7 later puts it at 7.5.
void MovableTool::TakeGrabOffset(const kiln::PointerEventData& e) {
  kiln::Vector3 w = PointerWorld(e);
  kiln::Vector3 p = transform()->position();
  float z = playObj ? playObj->m_position.z : p.z;
  offset = {p.x - w.x, p.y - w.y, p.z - z};
}

void MovableTool::OnBeginDrag(kiln::PointerEventData& e) {
  if (dragDisabled) return;
  TakeGrabOffset(e);
  if (playObj) playObj->TriggerEvent(PlayObj::INTERACTIVE);
  active = true;
}

void MovableTool::OnDrag(kiln::PointerEventData& e) {
  if (dragDisabled || !playObj) return;
  kiln::Vector3 w = PointerWorld(e);
  playObj->m_position = {w.x + offset.x, w.y + offset.y, playObj->m_position.z + offset.z};
}

void MovableTool::OnEndDrag(kiln::PointerEventData&) {
  if (dragDisabled) return;
  ReturnToStartPosition();
}

void MovableTool::ReturnToStartPosition() {
  active = false;
  StartCoroutine("ReturnToStartingPos", ReturnToStartingPos());
}

kiln::Routine MovableTool::ReturnToStartingPos() {
  // Tests the logical position, the one it moves: an animation offset on the transform must
  // not keep the routine pulling the tool for ever.
  while (playObj) {
    kiln::Vector3 p = playObj->m_position;
    if (kiln::Vector2::Distance({p.x, p.y}, {startingPos.x, startingPos.y}) <= 0.1f) break;
    // The step follows frame time: a 0.05 s frame moves the tool 1 unit, so from 2.5 units away it
    // passes 1.5 and 0.5 and arrives in the third step.
    playObj->m_position = kiln::Vector3::MoveTowards(p, startingPos, RETURN_SPEED * kiln::Time::deltaTime());
    co_await kiln::NextFrame{};
  }
}

bool MovableTool::IsReturnToStartingPosCompleted() const {
  if (!playObj) return true;
  kiln::Vector3 p = playObj->m_position;
  // This limit is wider than the routine's 0.1, so at a distance of 0.3 the return already counts
  // as complete while the tool is still moving.
  return kiln::Vector2::Distance({p.x, p.y}, {startingPos.x, startingPos.y}) < 0.5f;
}

// Acts on the colliders of other objects too, not just on this tool's own.
void MovableTool::DisableColliders() {
  for (kiln::Collider2D* c : kiln::FindObjectsOfType<kiln::Collider2D>(true)) c->set_enabled(false);
  dragDisabled = true;
}

// Tool.

void Tool::Awake() {
  MovableTool::Awake();
  toolLock.reset(GetComponent<ToolLock>());
  if (auto* sk = GetComponent<kiln::SkeletonAnimation>()) {
    skeletonAnimation.reset(sk);
    sk->Initialize(false);
    sk->loop = true;
    PlayLoop("idle");
  }
  // The optional child describes the working area: its local position becomes areaOffset and its
  // radius toolScale. Without it toolScale stays 1.
  if (kiln::Transform* c = transform()->Find("circle_collider")) {
    kiln::Vector3 lp = c->localPosition();
    areaOffset = {lp.x, lp.y};
    if (auto* circle = c->GetComponent<kiln::CircleCollider2D>()) toolScale = circle->radius();
  }
}

void Tool::PlayLoop(const char* name) {
  kiln::SkeletonAnimation* sk = skeletonAnimation.get();
  if (!sk || !sk->valid() || !sk->skeleton()) return;
  // A name the skeleton lacks is skipped, which leaves the current animation running.
  if (sk->skeleton()->data() && sk->skeleton()->data()->FindAnimation(name)) sk->SetAnimation(0, name, true);
}

void Tool::Start() {
  MovableTool::Start();
  state = ENABLED;
  // Shifts the tool one unit against its forward axis. The base Start has already stored the
  // unshifted position, so startingPos is taken again and copied to m_position; otherwise the tool
  // would return to the wrong depth.
  transform()->set_position(transform()->position() - transform()->forward());
  startingPos = transform()->position();
  if (playObj) playObj->m_position = startingPos;
  kiln::BoxCollider2D* box = GetComponent<kiln::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<kiln::BoxCollider2D>();
  box->set_isTrigger(true);
  boxCollider.reset(box);
  meshRenderer.reset(GetComponent<kiln::MeshRenderer>());
  kiln::Input::SetMultiTouchEnabled(false);
}

bool Tool::Locked() const { return toolLock && toolLock->IsLocked(); }

// The disabled flag outlasts the state: Update may set state back to ENABLED when the lock is
// open, but drags stay refused while disabled is true.
void Tool::DisableTool() {
  disabled = true;
  ReturnToStartPosition();
  state = DISABLED;
}

void Tool::OnPointerUp(kiln::PointerEventData&) {
  if (ToolLock* l = toolLock.get()) l->TryRemoveLock();
}

void Tool::OnBeginDrag(kiln::PointerEventData& e) {
  if (disabled || Locked()) return;
  TakeGrabOffset(e);
  active = true;
  if (playObj && !playObj->lockedWithAd && playObj->lockedWithCoins <= 0) PlayLoop("onHold");
}

void Tool::OnDrag(kiln::PointerEventData& e) {
  if (disabled || Locked()) return;
  MovableTool::OnDrag(e);
}

void Tool::OnEndDrag(kiln::PointerEventData& e) {
  MovableTool::OnEndDrag(e);
  if (playObj) {
    playObj->StopParticle(PlayObj::ON_ERASE);
    playObj->StopParticle(PlayObj::INTERACTIVE);
  }
  // Also reached when OnBeginDrag refused the drag because of the lock; DISABLED is what makes
  // Update start watching for the lock to open.
  if (Locked()) state = DISABLED;
  else PlayLoop("idle");
}

void Tool::Update() {
  wasActive = active;
  if (state == DISABLED) {
    if (ToolLock* l = toolLock.get(); l && l->state == ToolLock::ENABLED) {
      state = ENABLED;
      if (l->purchaseMade) {
        // Cleared so that one purchase is saved once. Consumable purchases are not recorded.
        l->purchaseMade = false;
        if (!playObj || !playObj->lockIsConsumable) SavePurchases();
      }
    }
  } else if (state == ENABLED && !disabled) {
    if (kiln::MeshRenderer* mr = meshRenderer.get(); mr && boxCollider) {
      float w = boxCollider->size().x;
      // A width near 0 or of exactly 1 is taken as not yet fitted. The mesh bounds are divided by
      // the scale because the box size is local: 3 units wide at scale 1.5 gives 2.
      if (w < 0.01f || w == 1) {
        kiln::Vector3 size = mr->bounds().size();
        kiln::Vector3 s = transform()->localScale();
        if (s.x != 0 && s.y != 0) boxCollider->set_size({size.x / s.x, size.y / s.y});
      }
    }
    if (!playObj) playObj.reset(GetComponent<PlayObj>());
  }
}

namespace {
// Returns the first component on the collider's object that casts to L, so layers match by base
// class or interface as well.
template <class L>
L* LayerOf(kiln::Collider2D* c) {
  if (!c || !c->gameObject()) return nullptr;
  for (kiln::Component* comp : c->gameObject()->GetComponents<kiln::Component>())
    if (auto* l = dynamic_cast<L*>(comp)) return l;
  return nullptr;
}
}  // namespace

void Tool::OnTriggerEnter2D(kiln::Collider2D* other) {
  if (!active) return;
  if (LayerOf<ToolEraseLayer>(other)) {
    if (playObj) playObj->TriggerEvent(PlayObj::ON_ERASE);
  } else if (ToolDrawLayer* layer = LayerOf<ToolDrawLayer>(other)) {
    layer->PlayDrawEffect();
    if (playObj) playObj->LoopParticle(PlayObj::INTERACTIVE);
  }
}

void Tool::OnTriggerExit2D(kiln::Collider2D* other) {
  // Not tied to active, so effects begun during a drag still stop when the contact ends after the
  // release.
  if (playObj) playObj->StopParticle(PlayObj::ON_ERASE);
  if (ToolDrawLayer* layer = LayerOf<ToolDrawLayer>(other)) layer->StopDrawEffect();
}

void Tool::SavePurchases() {
  kiln::Camera* cam = kiln::Camera::main();
  UnlockedToolsList* holder = cam ? cam->GetComponent<UnlockedToolsList>() : nullptr;
  if (!holder) return;
  std::vector<int>& list = holder->unlockedTools();
  list.push_back(playObj ? playObj->imgID : 0);  // a tool bought twice is listed twice
  // The list in memory has already grown by this point; without this object only the saving is
  // skipped. Ids 4, 7 and 4 are stored as "4,7,4".
  if (!kiln::GameObject::Find("Quorvik")) return;
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
  Quorvik::SavedData::SetString(holder->PurchasedToolsKey(), text);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::MovableTool)
KILN_REGISTER(Vellum::Tool)
