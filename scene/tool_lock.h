// ToolLock: the lock on a tool or draggable item whose PlayObj carries the lock settings
// (lockedWithAd, lockedWithCoins, lockedWithLevel, lockIsConsumable). It shows a badge, takes
// the coins, runs the rewarded-ad flow as a small state machine and marks purchaseMade so the
// tool can save the unlock.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class PlayObj;

class ToolLock : public kiln::MonoBehaviour {
  KILN_COMPONENT(ToolLock, kiln::MonoBehaviour)

 public:
  enum GameState : int32_t { POPUP_GET_MONEY = 0, SHOW_AD = 1, SHOWING_AD = 2, ENABLED = 3, REMOVE_LOCK = 4 };

  int32_t state = POPUP_GET_MONEY;
  kiln::Ref<kiln::Component> getCoinsPopup;  // a CoinsPopup
  kiln::Ref<kiln::GameObject> coinLock;
  kiln::Ref<kiln::GameObject> adLock;
  kiln::Ref<kiln::GameObject> levelLock;
  bool purchaseMade = false;
  kiln::Ref<PlayObj> playObj;
  kiln::Vector3 lockOffset;
  bool inactiveAfterUnlock = false;

  // Builds the badge of an item made at run time: the object moves under a new holder named
  // like it, and the holder gets a copy of the matching badge of the "LocksPrefabs" asset.
  void InitItemLock(PlayObj* item);
  bool LockActive() const;
  bool IsLocked() const;
  bool IsEnaughCoins() const;
  bool TryRemoveLock();
  void RemoveLock(bool animate);
  // RemoveLock for a lock that was paid or bought: the object is unlocked also when a badge is
  // missing (RemoveLock clears a flag only with its badge), so the price is never taken twice.
  void OpenLock(bool animate);
  void UpdatePosition();

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinLock", &ToolLock::coinLock)
        .add("adLock", &ToolLock::adLock)
        .add("levelLock", &ToolLock::levelLock)
        .add("inactiveAfterUnlock", &ToolLock::inactiveAfterUnlock);
  }
};

}  // namespace Vellum
