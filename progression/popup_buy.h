// PopupBuy: shows a coin-locked item with its price and lets the player spend the coins on it,
// or says that there are not enough coins. WarningPopup: the notice that no video ad is
// available, raised by every failed rewarded-ad attempt.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/button.h"
#include "scene/coins_popup.h"

namespace Quorvik {

class PopupBuy : public kiln::MonoBehaviour {
  KILN_COMPONENT(PopupBuy, kiln::MonoBehaviour)

 public:
  static constexpr const char* NOT_ENOUGH_COINS_TEXT = "Not enough coins";

  bool isActive = false;
  bool itemPurchased = false;
  kiln::Ref<Vellum::Button> btnBuy;
  kiln::Ref<Vellum::Button> btnCancel;
  kiln::Ref<kiln::Transform> bounds;  // its local scale is the frame's size
  kiln::Ref<kiln::TextMesh> priceText;
  kiln::Ref<kiln::Animator> animator;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<kiln::GameObject> image;
  kiln::Ref<kiln::GameObject> selectedItem;
  kiln::Ref<kiln::Component> scrollViewItem;
  int price = 0;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<kiln::SpriteRenderer> guiCoin;

  void SetImage(kiln::GameObject* item, int item_price, kiln::Component* scrollView);
  void NotEnoughCoins();
  bool IsVisible() const { return transform()->position().y > -5; }
  void OnButtonBuyClick();
  void OnButtonCancelClick();

  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("btnBuy", &PopupBuy::btnBuy)
        .add("btnCancel", &PopupBuy::btnCancel)
        .add("bounds", &PopupBuy::bounds)
        .add("priceText", &PopupBuy::priceText);
  }

 private:
  void PlaySound(bool buy);
};

class WarningPopup : public kiln::MonoBehaviour, public Vellum::NoVideoWarning, public kiln::IPointerDownHandler {
  KILN_COMPONENT(WarningPopup, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::TextMesh> textMesh;
  kiln::Ref<kiln::Animator> animator;

  void ShowWarning(bool show) override;
  void OnPointerDown(kiln::PointerEventData&) override;
  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("textMesh", &WarningPopup::textMesh);
  }
};

}  // namespace Quorvik
