// CoinWallet: what scene objects and locks ask of the coin system (the player's wallet). The
// coin system implements it and makes itself the wallet of the process when it is created;
// without one, nothing can be paid.
#pragma once

#include "engine/core/component.h"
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

  // The wallet of the process, or none (also once its component is destroyed).
  static CoinWallet* instance() { return dynamic_cast<CoinWallet*>(s_instance.get()); }
  // `wallet` is the coin system's component, which implements this interface.
  static void SetInstance(kiln::Component* wallet) { s_instance.reset(wallet); }

 private:
  static inline kiln::Ref<kiln::Component> s_instance;
};

}  // namespace Vellum
