/*
 * Runs the purchase popup and the notice that no video is available. SetImage fills the popup for
 * one item and plays its show animation; NotEnoughCoins then turns the same widgets into a
 * message. The two button handlers close the popup and leave the outcome in isActive and
 * itemPurchased. Start creates the picture object, so SetImage can draw an item only after Start
 * has run.
 */
#include "progression/popup_buy.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"

namespace Quorvik {

void PopupBuy::Start() {
  animator.reset(GetComponent<kiln::Animator>());
  // The item's picture gets its own child object, so SetImage can scale and place it without
  // touching the popup itself.
  kiln::GameObject* img = kiln::GameObject::Create("image");
  img->transform()->SetParent(transform(), false);
  spriteRenderer.reset(img->AddComponent<kiln::SpriteRenderer>());
  // The picture draws just above the popup's own picture.
  if (auto* own = GetComponent<kiln::SpriteRenderer>()) {
    spriteRenderer->sortingLayerName = own->sortingLayerName;
    spriteRenderer->sortingOrder = own->sortingOrder + 1;
  }
  image.reset(img);
  // The listeners hold a Ref and test it, so a click does nothing once the popup is gone.
  kiln::Ref<PopupBuy> self(this);
  if (btnBuy) btnBuy->onClick.AddListener([self] { if (self) self->OnButtonBuyClick(); });
  if (btnCancel) btnCancel->onClick.AddListener([self] { if (self) self->OnButtonCancelClick(); });
  audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  if (kiln::Transform* c = transform()->Find("gui_coin")) guiCoin.reset(c->GetComponent<kiln::SpriteRenderer>());
}

void PopupBuy::PlaySound(bool buy) {
  Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds();
  if (!s) return;
  // Covers a sound requested before Start has added the source.
  if (!audioSource) audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  audioSource->PlayOneShot(buy ? s->vellumBuy : s->vellumClick, 1);
}

// Keeps the price for OnButtonBuyClick, fits the picture into the frame and restores the layout
// that NotEnoughCoins changes.
void PopupBuy::SetImage(kiln::GameObject* item, int item_price, kiln::Component* scrollView) {
  price = item_price;
  selectedItem.reset(item);
  scrollViewItem.reset(scrollView);
  PlaySound(false);
  std::shared_ptr<kiln::Sprite> sprite;
  // A sprite renderer is preferred to a UI image; if neither gives a sprite, the picture object is
  // left as it was.
  if (item) {
    if (auto* sr = item->GetComponent<kiln::SpriteRenderer>()) sprite = sr->sprite;
    else if (auto* im = item->GetComponent<kiln::Image>()) sprite = im->sprite;
  }
  if (sprite && spriteRenderer && image) {
    spriteRenderer->sprite = sprite;
    // At 50 pixels per unit a sprite draws twice as large as at 100, so k halves its scale.
    float k = sprite->pixelsPerUnit() == 50 ? 2.0f : 1.0f;
    kiln::Vector2 size{1, 1};
    kiln::Vector3 at;
    if (kiln::Transform* b = bounds.get()) {
      at = b->localPosition();
      if (auto* rt = dynamic_cast<kiln::RectTransform*>(b)) size = {rt->rect().width, rt->rect().height};
      else size = {b->localScale().x, b->localScale().y};
    }
    kiln::Rect r = sprite->rect();
    // The picture's longer side is fitted to the same side of the frame. A 400x200 sprite in a
    // 200x200 frame has ratio 2, so s is 0.5, or 0.25 when k is 2.
    float ratio = r.width > r.height ? r.width / size.x : r.height / size.y;
    // A sprite with an empty rect gives ratio 0 and keeps scale 1 instead of dividing by zero.
    float s = ratio > 0 ? 1 / (k * ratio) : 1;
    image->transform()->set_localScale({s, s, 0});
    image->transform()->set_localPosition(at);
  }
  if (btnCancel) btnCancel->transform()->set_localPosition({-1.017f, -1.442f, -0.1f});
  if (btnBuy) btnBuy->gameObject()->SetActive(true);
  if (guiCoin) guiCoin->gameObject()->SetActive(true);
  if (kiln::TextMesh* t = priceText.get()) {
    t->text = std::to_string(price);
    t->characterSize = 0.05f;
    t->anchor = kiln::TextAnchor::MiddleLeft;
    t->transform()->set_localPosition({-0.13f, -0.46f, -0.1f});
    t->color = {0, 0, 0, 1};
  }
  if (animator) animator->Play("popup_show");
}

// Call it after SetImage, which would otherwise bring back the price, the buy button and the coin.
void PopupBuy::NotEnoughCoins() {
  if (kiln::TextMesh* t = priceText.get()) {
    t->text = NOT_ENOUGH_COINS_TEXT;
    t->characterSize = 0.04f;
    t->anchor = kiln::TextAnchor::MiddleCenter;
    t->transform()->set_localPosition({0, -0.57f, -0.1f});
    t->color = {152 / 255.0f, 82 / 255.0f, 46 / 255.0f, 1};
  }
  if (btnCancel) btnCancel->transform()->set_localPosition({0, -1.36f, -0.1f});
  if (btnBuy) btnBuy->gameObject()->SetActive(false);
  if (guiCoin) guiCoin->gameObject()->SetActive(false);
}

void PopupBuy::OnButtonBuyClick() {
  if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance()) {
    // Spending is adding a negative amount: a price of 300 adds -300.
    w->AddCoins(-price, kiln::Vector3::zero());
    PlaySound(true);
  }
  if (animator) animator->Play("popup_hide");
  isActive = false;
  itemPurchased = true;
}

// Both flags end false here, while a purchase leaves itemPurchased true.
void PopupBuy::OnButtonCancelClick() {
  itemPurchased = false;
  if (animator) animator->Play("popup_hide");
  isActive = false;
  PlaySound(false);
}

void WarningPopup::Start() {
  animator.reset(GetComponent<kiln::Animator>());
  if (kiln::TextMesh* t = textMesh.get()) {
    t->sortingOrder = 10;
    t->sortingLayerName = "UI";
  }
}

void WarningPopup::ShowWarning(bool show) {
  // The fallback lookup lets the notice be shown before Start has filled animator.
  kiln::Animator* a = animator ? animator.get() : GetComponent<kiln::Animator>();
  if (a) a->Play(show ? "no_videos_available_warning" : "no_videos_available_close");
}

void WarningPopup::OnPointerDown(kiln::PointerEventData&) { ShowWarning(false); }

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PopupBuy)
KILN_REGISTER(Quorvik::WarningPopup)
