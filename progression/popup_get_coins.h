// PopupGetCoins: offers 200 coins for a rewarded ad when the player lacks coins or taps the coin
// bar. The ad is polled: after the hub shows one, the popup waits while it plays and pays when
// it was completed. Input of the scene, blocked by the opener, comes back once the closing
// animation is half played.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/button.h"
#include "scene/coins_popup.h"

namespace Quorvik {

class PopupGetCoins : public kiln::MonoBehaviour, public Vellum::CoinsPopup {
  KILN_COMPONENT(PopupGetCoins, kiln::MonoBehaviour)

 public:
  enum GameState : int32_t { POPUP_BUY = 0, POPUP_GET_MONEY = 1, SHOW_AD = 2, SHOWING_AD = 3, ENABLED = 4, ENABLE_TOUCHES = 5 };
  static constexpr int REWARD_COINS = 200;

  int32_t state = ENABLED;
  kiln::Ref<kiln::SkeletonAnimation> skeletalCoins;
  kiln::Ref<kiln::Animator> animator;
  bool isActive = false;
  kiln::Ref<Vellum::Button> btnWatchAd;
  kiln::Ref<Vellum::Button> btnClose;
  kiln::Ref<kiln::BoxCollider2D> popupBounds;
  kiln::Ref<kiln::AudioSource> audioSource;

  // CoinsPopup: the openers' step.
  void Show() override;
  bool IsShown() const override { return isActive; }

  void PlayAnimation(const std::string& animation);
  void OnButtonWatchAdClick();
  void OnButtonCloseClick();
  void ClosePopup();
  void HideCoinsAnimation();
  void PlaySkeletalStartAnimation();
  void CLickOutsidePopup();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("skeletalCoins", &PopupGetCoins::skeletalCoins)
        .add("btnWatchAd", &PopupGetCoins::btnWatchAd)
        .add("btnClose", &PopupGetCoins::btnClose);
  }

 private:
  bool ShowPlayedHalf() const;
  void PlayClick();
  int listener_ = 0;
};

}  // namespace Quorvik
