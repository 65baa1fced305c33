// Events, slots, particles and the pointer of scene objects.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "scene/coin_wallet.h"
#include "scene/lock_object.h"
#include "scene/play_obj.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

void PlayObj::OnPointerDown(kiln::PointerEventData&) {
  if (!inputAllowed) return;
  // Travel is measured per press; OnPointerClick compares it with a tenth of the screen height to
  // tell a tap from a drag.
  touchDistance = 0;
  TriggerEvent(TOUCH_START);
  PlayParticle(HOLD);
  dragging = true;
}

void PlayObj::OnBeginDrag(kiln::PointerEventData&) {
  touchDistance = 0;
  PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action::Touch_Start, "", false);
}

// Sums the path along both axes, not the distance from the start: 60 right and 50 back left gives
// 110.
void PlayObj::OnDrag(kiln::PointerEventData& e) { touchDistance += std::fabs(e.delta.x) + std::fabs(e.delta.y); }

void PlayObj::OnPointerUp(kiln::PointerEventData&) {
  if (!inputAllowed) return;
  TriggerEvent(TOUCH_END);
  StopParticle(HOLD);
  dragging = false;
}

namespace {
// The objects whose click chain is running; a touch-transfer cycle stops at the first repeat.
std::vector<const PlayObj*>& ClickChain() {
  static std::vector<const PlayObj*> chain;
  return chain;
}
// Removes its entry on every return path of OnPointerClick, so an early return cannot leave the
// object blocked for later clicks.
struct ChainScope {
  explicit ChainScope(const PlayObj* p) { ClickChain().push_back(p); }
  ~ChainScope() { ClickChain().pop_back(); }
};
}  // namespace

void PlayObj::OnPointerClick(kiln::PointerEventData& e) {
  if (!inputAllowed) return;
  // With A transferring to B and B to A, the second call on A ends here.
  if (std::find(ClickChain().begin(), ClickChain().end(), this) != ClickChain().end()) return;
  ChainScope chainScope(this);
  // On a height of 1080 the limit is 108, and a travel of exactly 108 still counts as a tap.
  if (touchDistance > static_cast<float>(kiln::Screen::height() / 10)) return;  // dragged, not tapped
  if (LockObject* l = m_lock.get(); l && l->isLocked()) {
    l->TryUnlock();
    return;
  }
  if (!PayCoinsForStatusOnClick()) return;
  if (toggleIdleSoundOnClick) PauseIdleSound();
  bool drawn = false;
  if (kiln::SpriteRenderer* sr = m_spriteRenderer.get())
    drawn = sr->enabled() && sr->color.a != 0;
  else if (kiln::MeshRenderer* mr = m_meshRenderer.get())
    drawn = mr->enabled();
  // An undrawn object with a clickSound clip stays silent; touchStartSound is used only when that
  // clip is not set, and plays whether drawn or not.
  if (clickSound.hasClip()) {
    if (drawn) PlaySound(clickSound, true, false);
  } else if (touchStartSound.hasClip()) {
    PlaySound(touchStartSound, true, false);
  }
  // Listeners and transferred clicks can destroy this object, so self is tested before members are
  // used again.
  kiln::Ref<PlayObj> self(this);
  TriggerEvent(CLICK);
  LoadSceneLink();
  onClick.Invoke();
  if (!self) return;
  // Iterates over a copy, since a click may change touchTransferList. Each target runs its own
  // full click, with its own lock and coin checks.
  for (const kiln::Ref<PlayObj>& other : std::vector<kiln::Ref<PlayObj>>(touchTransferList))
    if (PlayObj* o = other.get()) o->OnPointerClick(e);
  if (!self) return;
  PlaySkeletalClickForOtherObjects();
  if (!self) return;
  ShowOrHideOtherObject();
  SetStatusAmountOnClick();
}

// Returns whether the click may go on. Rules are tried in order and the first one paid ends the
// search; an unaffordable one shows the popup and the next is tried. With rules but no wallet the
// result is false.
bool PlayObj::PayCoinsForStatusOnClick() {
  if (payCoinsForStatusOnClick.empty()) return true;
  for (const PayCoinsForStatusOnClickStruct& rule : payCoinsForStatusOnClick) {
    CoinWallet* wallet = CoinWallet::instance();
    if (!wallet) continue;
    if (!wallet->IsEnaughCoins(rule.coinsAmount)) {
      wallet->ShowGetCoinsPopup();
      continue;
    }
    if (!wallet->TryPayingCoins(rule.coinsAmount)) continue;
    // statusAmount is in percent: 20 raises 0.5 to 0.7, and 0.9 is capped at 1.
    float v = StatusBarController::GetStatValue(rule.statusBarID) + rule.statusAmount / 100.0f;
    StatusBarController::SetStatValue(rule.statusBarID, std::clamp(v, 0.0f, 1.0f));
    return true;
  }
  return false;
}

void PlayObj::TryEnableInputFeedback(Event key) {
  if (isButton && (key == TOUCH_START || key == TOUCH_END)) isTouching = key == TOUCH_START;
}

void PlayObj::TriggerEvent(Event key) {
  TryEnableInputFeedback(key);
  if (hasAnimator()) {
    // With an animator, btn_home skips everything below for START and IDLE, so the custom hook,
    // particles and skeletal event are left out too.
    if (name() == "btn_home" && (key == START || key == IDLE)) return;
    scriptedAnimator()->PlayAnimationSlot(key);
  }
  if (CustomAnimationHook* custom = customAnimationHook()) custom->TriggerAnimation(key);
  PlayParticle(key);
  if (key == CORRECT) IncreaseStatusBarOnCorrectAction();
  TriggerSkeletalEvent(key);
}

void PlayObj::PlaySlotAnimation(Event key) {
  if (hasAnimator()) scriptedAnimator()->PlayAnimationSlot(key);
}
void PlayObj::StopSlotAnimation(Event key) {
  if (hasAnimator()) scriptedAnimator()->StopAnimationSlot(key);
}
void PlayObj::PauseSlotAnimation(Event key) {
  if (hasAnimator()) scriptedAnimator()->PauseAnimationSlot(key);
}
void PlayObj::ResumeSlotAnimation(Event key) {
  if (hasAnimator()) scriptedAnimator()->ResumeAnimationSlot(key);
}
int PlayObj::AnimationSlotCompletedPercentage(Event key) {
  return hasAnimator() ? scriptedAnimator()->GetAnimationSlotCompletedPercentage(key) : 100;
}
bool PlayObj::HasAnimationSlot(Event key) { return hasAnimator() && scriptedAnimator()->HasAnimationSlot(key); }

// Playing START, IDLE and INTERACTIVE slots do not hold this back. An inactive object skips the
// slot check, but a playing custom hook still makes the result false.
bool PlayObj::AnimationsEnded() {
  if (gameObject()->activeSelf() && hasAnimator() && scriptedAnimator()->HasPlayingExcept(false, {START, IDLE, INTERACTIVE}))
    return false;
  CustomAnimationHook* custom = customAnimationHook();
  return !(custom && custom->IsPlaying());
}

bool PlayObj::SoundAndAnimationsEnded() { return audioIsPlaying() ? false : AnimationsEnded(); }

void PlayObj::PlayParticle(Event key) {
  if (hasParticleController()) particleController()->PlaySlot(key);
}
void PlayObj::StopParticle(Event key) {
  if (hasParticleController()) particleController()->StopSlot(key);
}
void PlayObj::LoopParticle(Event key) {
  if (hasParticleController()) particleController()->LoopSlot(key);
}
bool PlayObj::ParticleIsPlaying(Event key) { return hasParticleController() && particleController()->IsSlotPlaying(key); }

void PlayObj::ShowOrHideOtherObject() {
  if (ShowOrHideOtherObjectsOnClick.empty()) return;
  // Refs are held because SetActive may run code that destroys objects still to come in the list.
  std::vector<kiln::Ref<PlayObj>> all;
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>(true)) all.emplace_back(p);
  for (const kiln::Ref<PlayObj>& ref : all) {
    // With two matching rules the later one wins: Show then Hide leaves the object inactive.
    for (const ShowOrHideOtherObjectOnClick& rule : ShowOrHideOtherObjectsOnClick) {
      PlayObj* p = ref.get();
      if (!p || rule.ObjectID != p->objectID) continue;
      p->gameObject()->SetActive(rule.action == ShowHideAction::Show);
      if (ref) ref->PauseIdleSound();
    }
  }
}

}  // namespace Vellum
