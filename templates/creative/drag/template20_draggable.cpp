/*
 * Moves one piece through pick-up, drag, placement and the flight home. Pointer events write the
 * pose into PlayObj's m_position, m_eulerAngles and m_scale, and coroutines animate the same
 * fields, so the code stops a running placement before starting another. SnappToTarget is the
 * common way into a placement, whether from a release, from hovering near a target or from a
 * Template20Tool carrying the piece. It takes the spot at once, while TargetReached, with its
 * sound and events, waits until the piece has turned, scaled and arrived.
 */
#include "templates/creative/drag/template20_draggable.h"

#include <cmath>

#include "effects/particle_preset_controller.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "core/saved_data.h"
#include "templates/creative/drag/template20.h"
#include "templates/creative/drag/template20_tool.h"

namespace Vellum {

namespace {
float Distance2D(kiln::Vector3 a, kiln::Vector3 b) { return kiln::Vector2::Distance({a.x, a.y}, {b.x, b.y}); }
// The signed shortest turn from a to b, in degrees (-180..180].
float DeltaAngle(float a, float b) {
  // fmod keeps the sign of its first argument, so the result lies between -360 and 360 and one
  // correction is enough. From 350 to 10 it is -340, which becomes a turn of +20.
  float d = std::fmod(b - a, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
// The result is not wrapped: halfway from 350 to 10 it gives 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * std::clamp(t, 0.f, 1.f); }
kiln::Vector3 Lerp(kiln::Vector3 a, kiln::Vector3 b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
float SqrDiff(kiln::Vector3 a, kiln::Vector3 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}
}  // namespace

void Template20Draggable::Awake() {
  for (Target* t : kiln::FindObjectsOfType<Target>()) {
    PlayObj* tp = t->GetComponent<PlayObj>();
    PlayObj* mine = GetComponent<PlayObj>();
    auto* sr = GetComponent<kiln::SpriteRenderer>();
    auto* tsr = t->GetComponent<kiln::SpriteRenderer>();
    // A target fits if any one test holds: decorateMode accepts them all, then come the targetLink
    // match, the same sprite asset and, for a mesh piece without a sprite renderer, the same
    // imgID. FindTarget searches just this list, so a target missing here cannot be chosen unless
    // SetTargets replaces the list.
    bool fits = decorateMode || (tp && tp->objectID == targetLink) || (sr && tsr && sr->sprite && kiln::Sprite::SameAsset(sr->sprite.get(), tsr->sprite.get())) ||
                (!sr && GetComponent<kiln::MeshRenderer>() && mine && tp && mine->imgID == tp->imgID);
    if (fits) targets.emplace_back(t);
  }
}

void Template20Draggable::Start() {
  playObj.reset(GetComponent<PlayObj>());
  if (!GetComponent<kiln::Collider2D>()) gameObject()->AddComponent<kiln::PolygonCollider2D>();
  // This pose is where ReturnToStartPos flies back to and where SpawnNewObject puts the copy. Its
  // z is also the depth kept during the flight to a target.
  startingPos = transform()->position();
  startingRot = transform()->eulerAngles();
  startingScale = transform()->localScale();
  useTool = kiln::FindObjectOfType<Template20Tool>() != nullptr;
}

bool Template20Draggable::LockActive() const { return draggableLock && draggableLock->LockActive(); }

kiln::Vector3 Template20Draggable::PointerWorld(const kiln::PointerEventData& e) const {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return {e.position.x, e.position.y, 0};
  return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}

bool Template20Draggable::routineRunning() const {
  return (move_.valid() && !move_.done()) || (turn_.valid() && !turn_.done()) || (home_.valid() && !home_.done());
}

void Template20Draggable::StopPlacement() {
  StopCoroutine(move_);
  StopCoroutine(turn_);
  StopCoroutine(home_);
  // A stopped MoveToTarget does not reach its own last line, so the flag is cleared here; left
  // set, it would block OnBeginDrag and further snapping.
  isMoving = false;
}

kiln::Transform* Template20Draggable::FindTarget() const {
  if (!playObj) return nullptr;
  kiln::Transform* best = nullptr;
  float bestD = 0;
  for (const auto& t : targets) {
    if (!t || t->IsSpotTaken()) continue;
    float d = Distance2D(t->transform()->position(), playObj->m_position);
    if (!best || d <= bestD) {  // at equal distance the later target wins
      best = t->transform();
      bestD = d;
    }
  }
  return best;
}

void Template20Draggable::OnBeginDrag(kiln::PointerEventData& e) {
  if (LockActive() || isMoving || !canFollowMouse || !playObj) return;
  if (unsnapableObject && target) {
    // The spot is freed before the piece moves off, so FindTarget can offer the same target again
    // on release.
    if (Target* t = target->GetComponent<Target>()) t->FreeSpot();
    target.reset(nullptr);
    isDragged = false;
    StopPlacement();
  }
  followingMouse = true;
  kiln::Vector3 w = PointerWorld(e);
  // Keeping the grab offset stops the piece from jumping to the finger: with the piece at x 2.5
  // and the pointer at 2, the offset is 0.5 and is added again on each drag event.
  offset = {playObj->m_position.x - w.x, playObj->m_position.y - w.y, playObj->m_position.z - w.z};
  if (playObj->HasAnimationSlot(PlayObj::IDLE)) playObj->StopSlotAnimation(PlayObj::IDLE);
  if (transformScaleAndRotationOnPickUp) turn_ = StartCoroutine(TransformRotationAndScaleToTarget(true));
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sortingOrder = 1;
}

void Template20Draggable::OnDrag(kiln::PointerEventData& e) {
  if (!canFollowMouse || LockActive() || useTool || !playObj || !followingMouse) return;
  kiln::Vector3 w = PointerWorld(e);
  playObj->m_position.x = w.x + offset.x;
  playObj->m_position.y = w.y + offset.y;
  SnapIfMovingOver();
}

void Template20Draggable::SnapIfMovingOver() {
  if (!snapWhileMovingOver) return;
  kiln::Transform* t = FindTarget();
  if (t && Distance2D(t->position(), transform()->position()) < 1) SnappToTarget();
}

void Template20Draggable::OnPointerUp(kiln::PointerEventData&) {
  if ((draggableLock && draggableLock->TryRemoveLock()) || isMoving) {
    // DISABLED makes Update watch the lock; once the lock's state is ENABLED, the piece is
    // detached and a purchase, if one was made, is saved.
    state = DISABLED;
    return;
  }
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sortingOrder = 0;
  if (alwaysGoToCorrect) {
    target.reset(FindTarget());
    // Lets a plain tap through the followingMouse test in SnappToTarget, so the piece flies to its
    // target without having been dragged.
    followingMouse = true;
  }
  SnappToTarget();
}

// Needs a drag in progress or a carrying tool, and does nothing while a flight is running.
// followingMouse is cleared on the way, so a piece that snapped while hovering is not placed a
// second time when the pointer is released.
void Template20Draggable::SnappToTarget() {
  Template20Tool* tool = nullptr;  // a carrying tool among its parents
  for (kiln::Transform* up = transform()->parent(); up && !tool; up = up->parent()) tool = up->GetComponent<Template20Tool>();
  if ((followingMouse || tool) && !isMoving && playObj) {
    if (tool && tool->carrying.get() == this && FindTarget()) {
      // The target is set before the tool lets go, so a carried piece flies to the nearest free
      // target even from farther than 1 unit. The release must come before the flight starts,
      // because it detaches the piece and restores the scale that was divided for carrying.
      target.reset(FindTarget());
      tool->SnapDraggableToTarget();
    }
    followingMouse = false;
    kiln::Transform* t = FindTarget();
    if (alwaysGoToCorrect) target.reset(t);
    else if (t && Distance2D(t->position(), playObj->m_position) < 1) target.reset(t);
    if (target) {
      if (!unsnapableObject) canFollowMouse = false;
      StopPlacement();
      Target* spot = target->GetComponent<Target>();
      move_ = StartCoroutine(MoveToTarget());
      // This routine looks up its own target with FindTarget, which skips taken spots. TakeSpot
      // therefore follows below; a spot taken before that lookup would be passed over for another
      // one or for none.
      turn_ = StartCoroutine(TransformRotationAndScaleToTarget(false));
      if (spot && !spot->rewardGiven()) {
        if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, playObj->m_position);
        if (LevelProgress* l = LevelProgress::instance()) l->AddExp(coinsValue, playObj->m_position);
      }
      if (spot) spot->TakeSpot();
      targetReached = true;
      isDragged = true;
      playObj->shouldDrawIntoSmart = true;
      SpawnNewObject();
    } else if (canFollowMouse) {
      StopCoroutine(home_);
      home_ = StartCoroutine(ReturnToStartPos());
    }
  }
  if (playObj) playObj->PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action::Custom_Ani, "", false);
}

kiln::Routine Template20Draggable::MoveToTarget() {
  isMoving = true;
  while (target && playObj && Distance2D(playObj->m_position, target->position()) > 0.01f) {
    kiln::Vector3 p = playObj->m_position, to = target->position();
    kiln::Vector2 next = kiln::Vector2::MoveTowards({p.x, p.y}, {to.x, to.y}, MOVEMENT_SPEED * kiln::Time::deltaTime());
    // Only x and y approach the target, at 8.5 units a second, or 0.17 units in a frame of 0.02 s.
    playObj->m_position = {next.x, next.y, startingPos.z};
    co_await kiln::NextFrame{};
  }
  isMoving = false;
}

kiln::Routine Template20Draggable::TransformRotationAndScaleToTarget(bool pickUp) {
  kiln::Ref<kiln::Transform> to(FindTarget());
  if (!to || !playObj) co_return;
  float turn = 0, grow = 0;
  bool turned = false;
  while (playObj && to) {
    float step = kiln::Time::fixedDeltaTime();
    bool scaling = kiln::Vector3::Distance(playObj->m_scale, to->localScale()) > 0.01f;
    bool turning = !turned && std::fabs(DeltaAngle(transform()->eulerAngles().z, to->eulerAngles().z)) > 0.1f;
    if (!scaling && !turning) break;
    // The factor grows each frame and is applied to the angle already reached, so the turn speeds
    // up. With a step of 0.02 it runs 0.1, 0.2, 0.3, leaving 90%, 72% and then about 50% of the
    // angle, and it closes the rest at about the tenth frame. Scale works the same way at a fifth
    // of the rate.
    turn += step * ROTATION_SPEED;
    float z = playObj->m_eulerAngles.z;
    float nz = LerpAngle(z, to->eulerAngles().z, turn);
    if (nz == z) {
      playObj->m_eulerAngles = to->eulerAngles();
      // An angle that no longer changes ends the turning for good; without the flag, a small
      // remaining difference in the transform's angle could keep the loop alive.
      turned = true;
    } else {
      playObj->m_eulerAngles = {0, 0, nz};
    }
    grow += step * SCALLING_SPEED;
    playObj->m_scale = Lerp(playObj->m_scale, to->localScale(), grow);
    co_await kiln::NextFrame{};
  }
  if (!playObj || !to) co_return;
  playObj->m_eulerAngles = to->localEulerAngles();
  if (pickUp) co_return;  // the pick-up run places nothing
  while (to && Distance2D(transform()->position(), to->position()) >= 0.05f) co_await kiln::NextFrame{};
  if (!to) co_return;
  kiln::Ref<Target> spot(to->GetComponent<Target>());
  TargetReached();
  // Template20 waits for this mark, so it comes after TargetReached has played the sound and
  // raised the events.
  if (spot) spot->FinishSnapping();
}

kiln::Routine Template20Draggable::ReturnToStartPos() {
  float turn = 0, grow = 0;
  while (playObj) {
    kiln::Vector3 e = playObj->m_eulerAngles;
    // The turn writes (0, 0, z): the angles count as home when z matches modulo 360.
    bool rotHome = std::fabs(DeltaAngle(e.z, startingRot.z)) < 1e-5f;
    // Position, angle and scale must all be home before the idle animation resumes. The scale
    // limit is squared, so 1e-10 means a difference of 1e-5.
    if (Distance2D(playObj->m_position, startingPos) <= 0.1f && rotHome &&
        SqrDiff(playObj->m_scale, startingScale) < 1e-10f) {
      playObj->m_eulerAngles = startingRot;
      if (playObj->HasAnimationSlot(PlayObj::IDLE)) playObj->PlaySlotAnimation(PlayObj::IDLE);
      playObj->shouldDrawIntoSmart = false;
      co_return;
    }
    playObj->m_position = kiln::Vector3::MoveTowards(transform()->position(), startingPos,
                                                     MOVEMENT_SPEED * 1.5f * kiln::Time::deltaTime());
    turn += kiln::Time::fixedDeltaTime() * ROTATION_SPEED;
    playObj->m_eulerAngles = {0, 0, LerpAngle(e.z, startingRot.z, turn)};
    grow += kiln::Time::fixedDeltaTime() * SCALLING_SPEED;
    playObj->m_scale = Lerp(playObj->m_scale, startingScale, grow);
    co_await kiln::NextFrame{};
  }
}

void Template20Draggable::ReturnToStartPosition() {
  StopCoroutine(home_);
  home_ = StartCoroutine(ReturnToStartPos());
}

void Template20Draggable::TargetReached() {
  // Particles of a placed piece follow it from now on.
  if (auto* particles = GetComponent<Quorvik::Particles::ParticlePresetController>())
    for (Quorvik::Particles::ParticleSlot& slot : particles->GetSlotsList())
      if (Quorvik::Particles::ParticlesController* c = slot.particlesController())
        c->transform()->SetParent(transform(), true);
  if (correctSound.hasClip()) AudioPlayer::PlayAudioClip(correctSound.audioClip, nullptr, 1, false, false);
  if (disappear) kiln::Destroy(gameObject());
  else --spawnCount;
  if (playObj) playObj->TriggerEvent(PlayObj::ON_SNAP);
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>()) p->TriggerEvent(PlayObj::CORRECT);
  if (Template* t = Template::activeInstance()) t->IncreaseStatusBarOnCorrectAction();
}

void Template20Draggable::SpawnNewObject() {
  // A spawnCount of 3 at this point leaves a copy holding 2, which when placed leaves one holding
  // 1, which leaves none. hasCloned limits each piece to one copy, even if it is lifted and placed
  // again.
  if (hasCloned || spawnCount < 2) return;
  --spawnCount;
  kiln::GameObject* copy = kiln::Instantiate(gameObject());
  copy->transform()->set_position(startingPos);
  copy->transform()->set_eulerAngles(startingRot);
  copy->transform()->set_localScale(startingScale);
  // The copy keeps this one's settings and flags as they are now; the rest begins afresh.
  if (auto* d = copy->GetComponent<Template20Draggable>()) {
    d->spawnCount = spawnCount;
    d->targetReached = targetReached;
    d->isDragged = isDragged;
    d->canFollowMouse = canFollowMouse;
    d->hasCloned = false;
  }
  if (PlayObj* p = copy->GetComponent<PlayObj>()) {
    // The pose is written to PlayObj as well as to the transform, because dragging and flights
    // start from the PlayObj values, which would otherwise still be those of the placed piece.
    p->m_position = startingPos;
    p->m_eulerAngles = startingRot;
    p->m_scale = startingScale;
    p->isCloned = true;
    p->shouldDrawIntoSmart = false;
  }
  hasCloned = true;
}

void Template20Draggable::Update() {
  if (state != DISABLED || !draggableLock || draggableLock->state != ToolLock::ENABLED) return;
  transform()->SetParent(nullptr, true);
  state = ENABLED;
  if (draggableLock->purchaseMade) {
    // Cleared before saving so that one purchase is recorded once.
    draggableLock->purchaseMade = false;
    SavePurchases();
  }
}

void Template20Draggable::SavePurchases() {
  kiln::Camera* cam = kiln::Camera::main();
  Template20* t = cam ? cam->GetComponent<Template20>() : nullptr;
  if (!t || !playObj) return;
  // Repeats are not checked here, since Parse keeps each id once when the list is read. The id
  // joins the list in memory even when "Quorvik" is absent and nothing is saved.
  t->unlockedDraggablesList.push_back(playObj->imgID);
  if (kiln::GameObject::Find("Quorvik"))
    Quorvik::SavedData::SetString(t->PurchasedDraggablesKey(), Template20::JoinIds(t->unlockedDraggablesList));
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template20Draggable)
