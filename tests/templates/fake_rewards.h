// A wallet and a level bar that record what the templates pay, for the template tests.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"

namespace TemplatesTest {

// Stands in for the game's wallet and level bar with plain counters that tests read directly.
// Awake makes the object the instance of both interfaces, so Make has to come before the first
// payment, and a newer object takes over from an older one.
class FakeRewards : public kiln::MonoBehaviour, public Vellum::CoinWallet, public Vellum::LevelProgress {
  KILN_COMPONENT(FakeRewards, kiln::MonoBehaviour)

 public:
  int coins = 0, exp = 0;
  std::vector<kiln::Vector3> coinStarts;

  void Awake() override {
    Vellum::CoinWallet::SetInstance(this);
    Vellum::LevelProgress::SetInstance(this);
  }
  bool IsEnaughCoins(int price) override { return coins >= price; }
  bool TryPayingCoins(int value) override {
    // Too few coins change nothing: with 3, a price of 5 returns false and leaves 3.
    if (coins < value) return false;
    coins -= value;
    return true;
  }
  void ShowGetCoinsPopup() override {}
  void AddCoins(int value, kiln::Vector3 beginPos) override {
    // A payment of 0 leaves no start point, so the list counts real payments.
    if (value == 0) return;
    coins += value;
    coinStarts.push_back(beginPos);
  }
  int Coins() const override { return coins; }
  int CurrentLevel() const override { return 1; }
  void AddExp(int value, kiln::Vector3) override { exp += value; }
  void SetSettingsValues(int, const std::string&, float, int) override {}
  bool IsLevelIncreased() const override { return false; }
  void PlayNotEnoughLevel() override {}

  static FakeRewards* Make() { return kiln::GameObject::Create("rewards")->AddComponent<FakeRewards>(); }
};

}  // namespace TemplatesTest
