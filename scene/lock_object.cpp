/*
 * Decides whether a scene object is still locked, takes payment in coins or watched ads, and
 * updates the badge when it opens. TryUnlock picks the payment by lock type; a coin payment or the
 * last needed ad sets play_unlock_animation and then invokes onUnlock, which reaches Unlock
 * through the listener added in Awake. Ads are counted in SavedData under ad_lock_id, or in memory
 * for a consumable lock.
 */
#include "scene/lock_object.h"

#include <vector>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/saved_data.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "scene/coin_wallet.h"
#include "scene/coins_popup.h"
#include "scene/game_manager.h"

namespace Vellum {

const char* LockObject::TypeName(int32_t type) {
  switch (type) {
    case NONE: return "NONE";
    case AD: return "AD";
    case COINS: return "COINS";
    case LEVEL: return "LEVEL";
    default: return nullptr;
  }
}

void LockObject::Awake() {
  SetLockType(m_lockType);
  // A lock that is already open goes through Unlock with play_unlock_animation still false, so the
  // object is hidden at once; only a closed lock listens for a later payment.
  if (!isLocked())
    Unlock();
  else
    onUnlock.AddListener([this] { Unlock(); });
}

void LockObject::SetLockType(int32_t type) {
  m_lockType = type;
  const char* name = TypeName(type);
  for (kiln::Transform* child : transform()->children())
    child->gameObject()->SetActive(name && child->gameObject()->name == name);
}

int LockObject::AdsWatched() const {
  int saved = ad_lock_id.empty() ? 0 : Quorvik::SavedData::GetInt(ad_lock_id, 0);
  return consumable ? consumableAdsWatched : saved;
}

// NONE and LEVEL count as locked although TryUnlock does nothing for them. An AD lock with
// price_ads 0 is open from the start, since 0 < 0 is false.
bool LockObject::isLocked() const {
  switch (m_lockType) {
    case COINS: return lock_after_playing;
    case AD:
      if (GameManager::CheckLock(GameManager::AdLock, "", false)) return false;
      return AdsWatched() < price_ads;
    case NONE:
    case LEVEL: return true;
    default: return false;
  }
}

void LockObject::TryUnlock() {
  if (m_lockType == AD) TryShowAd();
  else if (m_lockType == COINS) TryPurchaseWithCoins();
}

void LockObject::TryShowAd() {
  using Quorvik::AdLocation;
  using Quorvik::AdServices;
  kiln::Ref<LockObject> self(this);
  if (AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_BRANCH, true) &&
      AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_BRANCH, [self](bool ok) {
        if (LockObject* l = self.get()) l->SetAdWatch(ok);
      }))
    return;
  NoVideoWarning::Raise();
}

bool LockObject::TryPurchaseWithCoins() {
  CoinWallet* wallet = CoinWallet::instance();
  if (!wallet || !wallet->TryPayingCoins(price_coins)) {
    if (wallet) wallet->ShowGetCoinsPopup();
    return false;
  }
  // Must be set before the callbacks run, because Unlock reads it and would otherwise hide the
  // object without playing the animation.
  play_unlock_animation = true;
  onUnlock.Invoke();
  return true;
}

void LockObject::SetAdWatch(bool success) {
  if (!success) return;
  // The count before this ad. With price_ads 3 and 2 saved, 3 is stored and 3 < 3 fails, so the
  // lock opens; with 1 saved it stays closed.
  int n = AdsWatched();
  if (consumable) ++consumableAdsWatched;
  // The opening ad is counted too, so a lock that opened stays open on the next visit.
  if (!consumable && !ad_lock_id.empty()) Quorvik::SavedData::SetInt(ad_lock_id, n + 1);
  if (n + 1 < price_ads) return;
  play_unlock_animation = true;
  onUnlock.Invoke();
}

void LockObject::Unlock() {
  if (m_lockType != COINS && m_lockType != AD) return;
  if (!play_unlock_animation) {
    gameObject()->SetActive(false);
    return;
  }
  kiln::Transform* badge = transform()->Find(TypeName(m_lockType));
  if (!badge) return;
  if (kiln::Transform* cart = badge->Find("cart"))
    if (auto* a = cart->GetComponent<kiln::Animator>()) a->Play("consumable_unlock");
  static const std::vector<const char*> coinParts = {"price_bg", "price_text"}, adParts = {"ad-simple"};
  for (const char* part : m_lockType == COINS ? coinParts : adParts)
    if (kiln::Transform* t = badge->Find(part)) t->gameObject()->SetActive(false);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::LockObject)
