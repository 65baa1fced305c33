/*
 * Runs the scene as a state machine polled from Update. Start gathers the draggables and targets,
 * lifts the locks of draggables bought earlier and settles which end condition applies. While the
 * scene is enabled, Update waits for that condition, then stays in STAT_WAITING_TO_FIT_IN_POSITION
 * until the pieces have landed, and SceneFinished plays the ending or shows the next button. The
 * flags polled here, such as targetReached and isMoving, are written by Template20Draggable.
 */
#include "templates/creative/drag/template20.h"

#include <algorithm>
#include <cstdlib>

#include "core/saved_data.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "scene/bars_container.h"
#include "scene/game_manager.h"
#include "scene/play_obj.h"
#include "scene/timer.h"
#include "templates/creative/common/unlocked_tools_store.h"
#include "templates/creative/drag/template20_draggable.h"

namespace Vellum {

// The bought draggables are a list of ids like the bought tools, read as tolerantly.
std::vector<int> Template20::ParseIds(const std::string& text) { return UnlockedToolsStore::Parse(text); }

std::string Template20::JoinIds(const std::vector<int>& ids) { return UnlockedToolsStore::Join(ids); }

void Template20::Start() {
  Template::Start();
  draggables.clear();
  targets.clear();
  for (Template20Draggable* d : kiln::FindObjectsOfType<Template20Draggable>()) draggables.emplace_back(d);
  for (Target* t : kiln::FindObjectsOfType<Target>()) targets.emplace_back(t);
  if (kiln::GameObject* next = kiln::GameObject::Find(NEXT_BUTTON)) {
    btnNext.reset(next->GetComponent<PlayObj>());
    // An object without a PlayObj is switched off and btnNext stays null, so SceneFinished goes
    // straight to the ending even when showNextButton is set.
    if (btnNext) btnNext->SetVisible(false);
    else next->SetActive(false);
  }
  unlockedDraggablesList.clear();
  if (kiln::GameObject::Find("Quorvik") && Quorvik::SavedData::HasKey(PurchasedDraggablesKey())) {
    for (int id : ParseIds(Quorvik::SavedData::GetString(PurchasedDraggablesKey())))
      if (std::find(unlockedDraggablesList.begin(), unlockedDraggablesList.end(), id) == unlockedDraggablesList.end())
        unlockedDraggablesList.push_back(id);
    for (Template20Draggable* d : kiln::FindObjectsOfType<Template20Draggable>()) {
      PlayObj* p = d->GetComponent<PlayObj>();
      if (!p || !d->draggableLock) continue;
      if (std::find(unlockedDraggablesList.begin(), unlockedDraggablesList.end(), p->imgID) == unlockedDraggablesList.end())
        continue;
      // The same release as in Template20Draggable::Update after a purchase: the lock goes, then
      // the piece leaves its parent. Pieces are matched by imgID, so several with one image are
      // unlocked together.
      d->draggableLock->RemoveLock(false);
      d->transform()->SetParent(nullptr, true);
    }
  }
  // Counted once, so copies spawned later do not change the rule. With 5 draggables and 3 targets
  // the scene ends when no target is free; with 3 and 3 it ends when each listed draggable is
  // placed.
  moreObjectsThanTargets = targets.size() < draggables.size();
  InitTimerBar();
}

void Template20::InitTimerBar() {
  if (timer == 0 || progressBarType != TIMER) return;
  if (GameManager* gm = GameManager::instance()) gm->timerEnabled = true;
  if (auto* bars = kiln::FindObjectOfType<BarsContainer>()) bars->Init();
  if (Timer* t = kiln::FindObjectOfType<Timer>(true)) {
    t->AddTime(timer);
    t->restartSceneOnTimerEnd = true;
  }
}

bool Template20::CheckIfLeftNotDraggedObjects() const {
  // Null references are skipped, so a draggable that has been destroyed does not hold the scene
  // open.
  for (const auto& d : draggables)
    if (d && !d->targetReached) return true;
  return false;
}

bool Template20::CheckIfTargetsLeft() const {
  for (const auto& t : targets)
    if (t && !t->IsSpotTaken()) return true;
  return false;
}

bool Template20::CheckIfFinishedSnapping() const {
  // Once every live draggable (copies too) is placed, only the targets in use are waited for:
  // with more targets than draggables the free ones would never finish.
  bool allPlaced = true;
  std::vector<kiln::Transform*> inUse;
  for (Template20Draggable* d : kiln::FindObjectsOfType<Template20Draggable>()) {
    if (!d->targetReached) allPlaced = false;
    // A target that a piece is heading for counts as used even if its spot is not marked as taken.
    if (d->target) inUse.push_back(d->target.get());
    if (d->isMoving) return false;
  }
  for (const auto& t : targets) {
    if (!t || t->finishedSnapping()) continue;
    bool used = t->IsSpotTaken() || std::find(inUse.begin(), inUse.end(), t->transform()) != inUse.end();
    if (!allPlaced || used) return false;
  }
  return true;
}

void Template20::DisableDraggables() {
  for (Template20Draggable* d : kiln::FindObjectsOfType<Template20Draggable>()) {
    d->set_enabled(false);
    if (d->isDragged) continue;
    if (PlayObj* p = d->GetComponent<PlayObj>()) {
      p->drawIntoSmartByID = "";
      p->shouldDrawIntoSmart = false;
    }
  }
}

void Template20::PlayEndAnimationsAndSounds() {
  DisableDraggables();
  Template::PlayEndAnimationsAndSounds();
}

void Template20::SceneFinished() {
  if (!showNextButton || !btnNext) {
    PlayEndAnimationsAndSounds();
    return;
  }
  btnNext->SetVisible(true);
  if (!btnNext->GetComponent<kiln::BoxCollider2D>()) btnNext->gameObject()->AddComponent<kiln::BoxCollider2D>();
  // The handler outlives this call, so it holds a Ref that it can test instead of a bare pointer
  // to the scene.
  kiln::Ref<Template20> self(this);
  btnNext->onClick.Set([self] {
    if (self) self->OnNextButtonCLick();
  });
  state = STAT_WAITING_NEXT;
}

void Template20::Update() {
  Template::Update();
  if (state == STAT_WAITING_TO_FIT_IN_POSITION) {
    if (CheckIfFinishedSnapping()) SceneFinished();
    return;
  }
  if (state != STAT_ENABLED) return;
  if (decorateMode) {
    if (!CheckIfTargetsLeft()) {
      state = STAT_WAITING_TO_FIT_IN_POSITION;
      DisableDraggables();
    }
    return;
  }
  bool met = moreObjectsThanTargets ? !CheckIfTargetsLeft() : !CheckIfLeftNotDraggedObjects();
  if (!met) return;
  // The countdown stops as soon as the condition is met, because the last pieces may still be
  // flying and the timer is set to restart the scene when it ends.
  if (Timer* t = kiln::FindObjectOfType<Timer>()) t->StopTimer();
  state = STAT_WAITING_TO_FIT_IN_POSITION;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template20)
