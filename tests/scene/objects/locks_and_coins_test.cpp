// The click chain's lock and coin steps: a locked object only asks its lock to open and reacts
// when it opens; coin-paid status rules pay the first rule the wallet can pay, and without a
// payment (or without a coin system) the click ends there.
#include <gtest/gtest.h>

#include "scene/click_lock.h"
#include "scene/coin_wallet.h"
#include "scene/status_bar_controller.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {

// A wallet with a coin count that records the popups it opened.
class FakeWallet : public kiln::MonoBehaviour, public Vellum::CoinWallet {
  KILN_COMPONENT(FakeWallet, kiln::MonoBehaviour)

 public:
  // Public so that a case can set the balance it starts from and read back what is left.
  int coins = 0;
  int popups = 0;
  bool IsEnaughCoins(int price) override { return coins >= price; }
  // Pays in full or not at all. A balance below the price is left as it was: 6 coins refuse a
  // price of 10 and stay 6, then pay a price of 5 and become 1.
  bool TryPayingCoins(int value) override {
    if (coins < value) return false;
    coins -= value;
    return true;
  }
  void ShowGetCoinsPopup() override { ++popups; }
  void AddCoins(int value, kiln::Vector3) override { coins += value; }
  int Coins() const override { return coins; }
};

// A lock that opens when asked to, once `opensOnAsk` is set.
class FakeLock : public kiln::MonoBehaviour, public Vellum::ClickLock {
  KILN_COMPONENT(FakeLock, kiln::MonoBehaviour)

 public:
  bool locked = true;
  // Counts the requests to open, so a test can tell a click that went through the lock from one
  // that found it open.
  int asked = 0;
  Vellum::Callback unlock;
  bool isLocked() const override { return locked; }
  // The lock is marked open before the callback runs, so a listener that looks at isLocked()
  // already sees it open.
  void TryUnlock() override {
    ++asked;
    locked = false;
    unlock.Invoke();
  }
  Vellum::Callback& unlockCallback() override { return unlock; }
};

namespace {

using Vellum::CoinWallet;
using Vellum::PlayObj;
using Vellum::StatusBarController;
using Strings = std::vector<std::string>;

class LocksAndCoinsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MainCamera();
  }
  // The wallet instance is static and would carry over into the next test, so it is reset here
  // before the base fixture cleans up.
  void TearDown() override {
    CoinWallet::SetInstance(nullptr);
    ObjectsTest::TearDown();
  }
  // Reads what the recording slots of the object noted. The object must have been made with them,
  // since the component is used without a null check.
  static bool Clicked(PlayObj* p) {
    const Strings& calls = p->GetComponent<RecordingSlots>()->calls;
    return std::find(calls.begin(), calls.end(), "slot CLICK") != calls.end();
  }
  // Creates a wallet with the given balance and makes it the current one, which stands in for a
  // scene with a coin system.
  FakeWallet* Wallet(int coins) {
    auto* w = kiln::GameObject::Create("coins")->AddComponent<FakeWallet>();
    w->coins = coins;
    CoinWallet::SetInstance(w);
    return w;
  }
};

TEST_F(LocksAndCoinsTest, CoinPaidStatusRules) {
  struct Case {
    const char* what;
    int coins;  // -1: no coin system
    bool clicked;
    int coinsLeft, popups;
    float fed;
  } cases[] = {
      {"the first rule the wallet can pay is paid", 12, true, 2, 0, 0.8f},
      {"too few coins for the first: the second is paid", 6, true, 1, 1, 0.6f},
      {"too few for both: a popup per rule and no click", 3, false, 3, 2, 0.5f},
      {"without a coin system nothing is paid and the click ends", -1, false, 0, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a saved value the status reads 0.5, so each case starts from the same level instead
    // of the one the previous case paid for.
    Quorvik::SavedData::DeleteKey("fed");
    FakeWallet* wallet = c.coins >= 0 ? Wallet(c.coins) : nullptr;
    PlayObj* p = Obj("cake", [](PlayObj& o) {
      // Each rule gives an amount in percent, a price and a status key. With 12 coins the first
      // rule takes 10 and lifts 0.5 to 0.8. With 6 coins it is refused with one popup, and the
      // second takes 5 and lifts 0.5 to 0.6.
      o.payCoinsForStatusOnClick = {{30, 10, "fed"}, {10, 5, "fed"}};
    }, true);
    Frame();
    p->OnPointerClick();
    EXPECT_EQ(Clicked(p), c.clicked);
    EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("fed"), c.fed);
    if (wallet) {
      EXPECT_EQ(wallet->coins, c.coinsLeft);
      EXPECT_EQ(wallet->popups, c.popups);
      kiln::DestroyImmediate(wallet->gameObject());
    }
    kiln::DestroyImmediate(p->gameObject());
  }
}

TEST_F(LocksAndCoinsTest, ALockedObjectOnlyAsksItsLockAndClicksWhenItOpens) {
  kiln::GameObject* go = kiln::GameObject::Create("gate");
  // Kept inactive while it is put together, so that the object wakes with its lock, slots and
  // fields in place.
  go->SetActive(false);
  go->AddComponent<kiln::SpriteRenderer>();
  go->AddComponent<RecordingSlots>();
  kiln::GameObject* badge = kiln::GameObject::Create("lock");
  // The lock sits on a child here, and the object still has to find it. The next test puts it on
  // the object itself.
  badge->transform()->SetParent(go->transform());
  auto* lock = badge->AddComponent<FakeLock>();
  auto* p = go->AddComponent<PlayObj>();
  // A later step of the click chain that would save a value under "open". The key staying absent
  // shows that the chain stopped at the lock.
  p->setStatusBarAmountOnClick = {{"open", 90}};
  go->SetActive(true);
  Frame();
  ASSERT_EQ(p->lock(), lock);
  auto* slots = go->GetComponent<RecordingSlots>();
  // Drops what was recorded while the object woke and started, so that a CLICK found below can
  // come from this click alone.
  slots->calls.clear();
  lock->locked = true;
  // TryUnlock still clears `locked`, but with no listener left the object is not told, so its
  // unlock handler cannot fire CLICK.
  lock->unlock.RemoveAllListeners();  // asked, but it stays shut
  p->OnPointerClick();
  EXPECT_EQ(lock->asked, 1);
  EXPECT_FALSE(Clicked(p));
  EXPECT_FALSE(Quorvik::SavedData::HasKey("open")) << "the rest of the click chain does not run";
}

TEST_F(LocksAndCoinsTest, OpeningTheLockFiresClick) {
  kiln::GameObject* go = kiln::GameObject::Create("gate");
  go->SetActive(false);
  go->AddComponent<kiln::SpriteRenderer>();
  go->AddComponent<RecordingSlots>();
  auto* lock = go->AddComponent<FakeLock>();
  auto* p = go->AddComponent<PlayObj>();
  go->SetActive(true);
  Frame();
  p->GetComponent<RecordingSlots>()->calls.clear();
  // The lock is shut, so the click goes to TryUnlock. That invokes the callback the object listens
  // to, and its handler fires CLICK within the same call.
  p->OnPointerClick();
  EXPECT_EQ(lock->asked, 1);
  EXPECT_TRUE(Clicked(p)) << "the unlock handler fires CLICK";
  // Open now: the next click runs the whole chain.
  p->GetComponent<RecordingSlots>()->calls.clear();
  p->OnPointerClick();
  // The count stays at 1 because isLocked() is now false and the click passes the lock without
  // asking it.
  EXPECT_EQ(lock->asked, 1);
  EXPECT_TRUE(Clicked(p));
}

}  // namespace
}  // namespace VellumTest

KILN_REGISTER(VellumTest::FakeWallet)
KILN_REGISTER(VellumTest::FakeLock)
