// LockObject: a lock on a scene object (typically an entry to another scene), opened by paying
// coins or by watching rewarded ads. Its badge children are named after the lock type. A click
// on the locked object asks it to open; when it opens it calls onUnlock, on which the object
// fires CLICK and follows its link.
#pragma once

#include <cstdint>
#include <string>

#include "engine/routine/mono_behaviour.h"
#include "scene/callback.h"
#include "scene/click_lock.h"

namespace Vellum {

class LockObject : public kiln::MonoBehaviour, public ClickLock {
  KILN_COMPONENT(LockObject, kiln::MonoBehaviour)

 public:
  enum LockType : int32_t { NONE = 0, AD = 1, COINS = 3, LEVEL = 4 };
  static const char* TypeName(int32_t type);  // nullptr outside the enumeration

  Callback onUnlock;
  bool consumable = false;
  int32_t m_lockType = NONE;
  std::string ad_lock_id;
  std::string coin_lock_id;
  int price_coins = 0;
  int price_ads = 0;
  bool lock_after_playing = false;
  bool play_unlock_animation = false;
  // Completed ads of a consumable lock in this visit (never saved).
  int consumableAdsWatched = 0;

  void SetLockType(int32_t type);
  bool isLocked() const override;
  void TryUnlock() override;
  Callback& unlockCallback() override { return onUnlock; }
  void TryShowAd();
  bool TryPurchaseWithCoins();
  void SetAdWatch(bool success);
  void Unlock();

  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("consumable", &LockObject::consumable)
        .add("m_lockType", &LockObject::m_lockType)
        .add("ad_lock_id", &LockObject::ad_lock_id)
        .add("coin_lock_id", &LockObject::coin_lock_id)
        .add("price_coins", &LockObject::price_coins)
        .add("price_ads", &LockObject::price_ads)
        .add("lock_after_playing", &LockObject::lock_after_playing);
  }

 private:
  int AdsWatched() const;
};

}  // namespace Vellum
