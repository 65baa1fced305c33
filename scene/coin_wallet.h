// CoinWallet: what scene objects, locks and the HUD ask of the coin system (the player's wallet).
// The coin system implements it and makes itself the wallet of the process when it is created;
// without one, nothing can be paid.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Vellum {

class CoinWallet {
 public:
  virtual ~CoinWallet() = default;
  // The wallet holds at least `price` coins.
  virtual bool IsEnaughCoins(int price) = 0;
  // Takes `value` coins when the wallet holds them; false changes nothing.
  virtual bool TryPayingCoins(int value) = 0;
  // Opens the get-coins popup (when the wallet allows it).
  virtual void ShowGetCoinsPopup() = 0;
  // Adds `value` coins (negative spends) with a coin flying from `beginPos` ((0, 0, 0): the bar).
  virtual void AddCoins(int value, kiln::Vector3 beginPos) = 0;
  virtual int Coins() const = 0;

  // The wallet of the process, or none (also once its component is destroyed).
  static CoinWallet* instance() { return dynamic_cast<CoinWallet*>(s_instance.get()); }
  // The wallet's component (its scene object is the coin bar).
  static kiln::Component* component() { return s_instance.get(); }
  // `wallet` is the coin system's component, which implements this interface.
  static void SetInstance(kiln::Component* wallet) { s_instance.reset(wallet); }

 private:
  static inline kiln::Ref<kiln::Component> s_instance;
};

}  // namespace Vellum
