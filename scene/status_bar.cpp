/*
 * Runs a status meter between loading and storing its value. Awake seeds and reads the stored
 * value, Update drains it, hands it to the indicator's follower and applies the threshold rules,
 * and SaveState writes it back with the time. AddRule sorts an object's rules into two lists:
 * valueIsHigherThan is applied every frame, isSpecificValue only when StatShowOrHide runs. awake_
 * guards the saving, so a bar that did not finish Awake stores nothing.
 */
#include "scene/status_bar.h"

#include <algorithm>
#include <cmath>

#include "core/saved_data.h"
#include "engine/data/registry.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "scene/animation_slots.h"
#include "scene/status_bar_controller.h"
#include "scene/template.h"

namespace Vellum {

void StatusBar::Awake() {
  // Seeding comes before the read: a status with no stored value would otherwise start at the
  // store's default of 0.5 and not at initialValue.
  StatusBarController::SetInitialStatusValue(id, initialValue);
  m_playObj.reset(GetComponentInChildren<PlayObj>(true));
  m_value = StatusBarController::GetStatValue(id);
  // A lifetime of 36 drains 0.01 per second, so a full bar lasts 100 seconds.
  m_secondsLifetime = lifetime / 3600.0f;
  m_milisecondsLifetime = m_secondsLifetime / 1000.0f;
  m_hasAnimator = false;
  follow_ = nullptr;
  if (kiln::GameObject* ind = indicator.get()) {
    // The indicator's animation controller (the animation module's, found by its interface;
    // an indicator with a sprite but no controller gets one by class name) plays the fill in
    // its CODE_ANI slot, following the bar's value.
    AnimationSlots* slots = ind->GetComponent<AnimationSlots>();
    if (!slots && ind->GetComponent<kiln::SpriteRenderer>() &&
        kiln::Registry<kiln::Component>::Instance().Has("ScriptedAnimationController"))
      slots = dynamic_cast<AnimationSlots*>(ind->AddComponent("ScriptedAnimationController"));
    m_hasAnimator = slots != nullptr;
    if (slots) follow_ = slots->FollowFill(PlayObjEvent::CODE_ANI);
    if (m_hasAnimator && !follow_) {
      // awake_ is still false here, so neither this deactivation nor a later destroy writes the
      // value.
      gameObject()->SetActive(false);
      kiln::Debug::LogError("StatusBar<" + id + ">.Awake: unable to assign or create status animation!");
      return;
    }
  }
  if (Template* t = Template::activeTemplate(); t && !t->sceneID.empty())
    m_dataKey = t->sceneID;
  else if (kiln::Scene* s = kiln::SceneManager::GetActiveScene())
    m_dataKey = s->name;
  awake_ = true;
}

void StatusBar::Update() {
  m_value = std::clamp(m_value - kiln::Time::deltaTime() * m_secondsLifetime, 0.0f, 1.0f);
  if (m_hasAnimator && follow_) follow_(m_value);
  UpdateShowHideOnStat();
}

void StatusBar::UpdateShowHideOnStat() {
  // The clamp in Update brings an emptied bar to exactly 0, which is the cue to read the stored
  // value again. The rules below use the reloaded value, while the follower has already been given
  // 0 this frame.
  if (m_value == 0) m_value = StatusBarController::GetStatValue(id);
  for (const PlayObjRules& rule : valueIsHigherThan) {
    PlayObj* p = rule.playObj.get();
    if (!p) continue;
    bool hide = rule.action == ShowHideAction::Hide;
    // Both outcomes are applied, so a rule reverses itself when the value falls back. A Show rule
    // at 50 shows the object at 0.6 and hides it at 0.5, since the test is strict.
    p->SetVisible(m_value > rule.value / 100.0f ? !hide : hide);
  }
}

void StatusBar::StatShowOrHide() {
  // A value of 0.504 becomes 50 and matches a rule for 50; rules for other numbers leave their
  // objects as they are.
  int p = kiln::Mathf::RoundToInt(m_value * 100.0f);  // halves go to the even neighbour
  for (const PlayObjRules& rule : isSpecificValue) {
    PlayObj* o = rule.playObj.get();
    if (!o || rule.value != p) continue;
    bool show = rule.action == ShowHideAction::Show;
    o->gameObject()->SetActive(show);
    // The key holds only the objectID, so when two rules for one object match, the later one
    // decides both the object's state and the saved flag.
    Quorvik::SavedData::SetInt(o->objectID + "_show_hide_eq", show ? 1 : 0);
  }
}

void StatusBar::AddRule(PlayObj* playObj) {
  if (!playObj) return;
  // Rules are appended without a search for equal ones, so an object should be added once per bar.
  for (const ActionWhenReachingSpecificStatusValue& r : playObj->actionsOnStatusChange)
    if (r.statusBar == id) valueIsHigherThan.push_back({kiln::Ref<PlayObj>(playObj), r.isHigherThan, r.action});
  for (const ShowIfStatusIsOfSpecificValueStruct& r : playObj->showIfStatusIsOfSpecificValue)
    if (r.statusBar == id) isSpecificValue.push_back({kiln::Ref<PlayObj>(playObj), r.isEqualTo, r.action});
  StatShowOrHide();
}

void StatusBar::SaveState() {
  if (id.empty()) return;  // a bar without a status stores nothing
  StatusBarController::SetStatValue(id, m_value);
  StatusBarController::SetStatTimestamp(id);
}

void StatusBar::OnDisable() {
  if (awake_) SaveState();
}

void StatusBar::OnDestroy() {
  if (awake_) SaveState();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::StatusBar)
