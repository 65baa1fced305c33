// CoinSystem: the player's wallet and its bar in the HUD. It owns the count and its saved key
// "coins", flies a coin from where it was earned into the bar, shows the amount just added and
// opens the get-coins popup when the bar is tapped. The first wallet created is the wallet of
// the process; later ones remove themselves.
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/coin_wallet.h"

namespace Quorvik {

class PopupGetCoins;

class CoinSystem : public kiln::MonoBehaviour, public Vellum::CoinWallet, public kiln::IPointerDownHandler {
  KILN_COMPONENT(CoinSystem, kiln::MonoBehaviour)

 public:
  static constexpr const char* KEY_COINS = "coins";
  static constexpr const char* POPUP_OBJECT = "gui_get_coins";

  static CoinSystem* instance() { return dynamic_cast<CoinSystem*>(Vellum::CoinWallet::component()); }
  static inline float totalEarnedCoinsInBranch = 0;

  kiln::Ref<kiln::GameObject> coinPrefab;
  kiln::Ref<kiln::Transform> coinPos;
  float coinMoveSpeed = 10;
  kiln::Ref<kiln::TextMesh> currentCoinsText;
  kiln::Ref<kiln::TextMesh> addedCoinsText;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<kiln::Component> getCoinsPopup;  // a PopupGetCoins
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  int currentCoins = 0;

  // CoinWallet.
  bool IsEnaughCoins(int price) override { return currentCoins >= price; }
  bool TryPayingCoins(int value) override;
  void ShowGetCoinsPopup() override;
  void AddCoins(int value, kiln::Vector3 beginPos) override;
  int Coins() const override { return currentCoins; }
  void set_Coins(int c) { currentCoins = c; }

  static kiln::Vector3 CoinSystemPosition();
  void OnPointerDown(kiln::PointerEventData& e) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinPrefab", &CoinSystem::coinPrefab)
        .add("coinPos", &CoinSystem::coinPos)
        .add("coinMoveSpeed", &CoinSystem::coinMoveSpeed)
        .add("currentCoinsText", &CoinSystem::currentCoinsText)
        .add("addedCoinsText", &CoinSystem::addedCoinsText)
        .add("getCoinsPopup", &CoinSystem::getCoinsPopup);
  }

 private:
  kiln::Vector3 Target() const;
  kiln::Routine GatherCoin(kiln::Ref<kiln::GameObject> coin);
  kiln::Routine ShowAddedCoins();
  kiln::Routine CoinPulsate(kiln::Ref<kiln::GameObject> coin);
  void ShowCount();
  void Save();
};

}  // namespace Quorvik
