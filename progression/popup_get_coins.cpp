/*
 * Runs the coin offer as a small state machine that Update steps each frame. A tap on the watch
 * button only sets SHOW_AD; Update then starts the ad, waits for it in SHOWING_AD and pays if it
 * was completed. Closing or paying leads to ENABLE_TOUCHES, which gives input back to the scene
 * and returns to ENABLED. isActive is kept apart from the state and tells whether the popup is
 * open. The popup's animator and the coins skeleton run side by side, and the end of the
 * skeleton's "end" animation finishes a paid offer.
 */
#include "progression/popup_get_coins.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "progression/scroll_view_item.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/play_obj.h"

namespace Quorvik {

void PopupGetCoins::Start() {
  animator.reset(GetComponent<kiln::Animator>());
  kiln::Ref<PopupGetCoins> self(this);
  if (btnWatchAd) btnWatchAd->onClick.AddListener([self] { if (self) self->OnButtonWatchAdClick(); });
  if (btnClose) btnClose->onClick.AddListener([self] { if (self) self->OnButtonCloseClick(); });
  state = ENABLED;
  HideCoinsAnimation();
  if (kiln::SkeletonAnimation* sk = skeletalCoins.get(); sk && sk->state())
    listener_ = sk->state()->AddListener([self](kiln::AnimationState::Notice n, kiln::TrackEntry&, const kiln::SkeletonEvent*) {
      PopupGetCoins* p = self.get();
      if (!p || n != kiln::AnimationState::Notice::Complete) return;
      kiln::SkeletonAnimation* s = p->skeletalCoins.get();
      if (!s || s->currentAnimationName() != "end") return;
      // Only a paid offer is still active here. ClosePopup clears isActive first, so its own "end"
      // does not replace the closing animation with the hidden one.
      if (p->isActive) p->PlayAnimation("get_coins_hidden");
      p->isActive = false;
    });
  // CLickOutsidePopup reads this collider's box to tell presses inside the popup from those
  // outside.
  popupBounds.reset(gameObject()->AddComponent<kiln::BoxCollider2D>());
  for (const char* name : {"value_text", "need_more_coins_txt"})
    if (kiln::Transform* t = transform()->Find(name))
      if (auto* r = t->GetComponent<kiln::Renderer>()) {
        r->sortingLayerName = "UI";
        r->sortingOrder = 10;
      }
}

void PopupGetCoins::OnDestroy() {
  // The skeleton's state may outlive the popup, so the listener is taken off; listener_ stays 0 if
  // none was added.
  if (kiln::SkeletonAnimation* sk = skeletalCoins.get(); sk && sk->state() && listener_) sk->state()->RemoveListener(listener_);
}

void PopupGetCoins::PlayAnimation(const std::string& animation) {
  // Falls back to a lookup because Show may be called before Start.
  if (kiln::Animator* a = animator ? animator.get() : GetComponent<kiln::Animator>()) a->Play(animation);
}

void PopupGetCoins::Show() {
  PlayAnimation("get_coins_show");
  if (btnWatchAd) btnWatchAd->gameObject()->SetActive(true);
  isActive = true;
}

void PopupGetCoins::HideCoinsAnimation() {
  kiln::SkeletonAnimation* sk = skeletalCoins.get();
  if (!sk || !sk->valid()) return;
  // Jumps to the last moment of "end", so the skeleton takes its final pose without playing the
  // way there.
  if (kiln::TrackEntry* e = sk->SetAnimation(0, "end", false)) e->trackTime = e->duration;
}

void PopupGetCoins::PlayClick() {
  if (!audioSource) audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds()) audioSource->PlayOneShot(s->vellumClick, 1);
}

void PopupGetCoins::OnButtonWatchAdClick() {
  // Once the popup is closing, further taps are ignored and cannot start an ad.
  if (!isActive) return;
  state = SHOW_AD;
  PlayClick();
}

void PopupGetCoins::OnButtonCloseClick() {
  if (!isActive) return;
  PlayClick();
  ClosePopup();
}

void PopupGetCoins::ClosePopup() {
  PlayAnimation("get_coins_close");
  // Must come before HideCoinsAnimation, since the listener on "end" acts on isActive.
  isActive = false;
  HideCoinsAnimation();
  state = ENABLE_TOUCHES;
}

bool PopupGetCoins::ShowPlayedHalf() const {
  kiln::Animator* a = animator.get();
  if (!a) return false;
  kiln::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // normalizedTime is a fraction of the clip, so a 1-second show animation passes this after 0.5
  // seconds.
  return info.IsName("get_coins_show") && info.normalizedTime > 0.5f;
}

void PopupGetCoins::PlaySkeletalStartAnimation() {
  if (!isActive) return;
  if (!audioSource) audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  kiln::SkeletonAnimation* sk = skeletalCoins.get();
  if (!sk || !sk->valid()) return;
  std::string cur = sk->currentAnimationName();
  // Update calls this each frame; without this check "start" would begin again every time.
  if (cur == "start" || cur == "loop") return;
  if (ShowPlayedHalf()) {
    sk->SetAnimation(0, "start", false);
    sk->AddAnimation(0, "loop", false, 0);
  }
}

void PopupGetCoins::CLickOutsidePopup() {
  // Presses during the first half of the show animation are ignored, so the popup cannot be
  // dismissed while it is just appearing.
  if (!ShowPlayedHalf() || !kiln::Input::GetMouseButtonDown(0)) return;
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam || !popupBounds) return;
  kiln::Vector3 w = cam->ScreenToWorldPoint(kiln::Input::mousePosition());
  kiln::Bounds b = popupBounds->bounds();
  kiln::Vector3 mn = b.min(), mx = b.max();
  // Depth is ignored, and a press exactly on the edge counts as outside: with x from -2 to 2, a
  // press at x = 2 closes the popup.
  bool inside = mn.x < w.x && w.x < mx.x && mn.y < w.y && w.y < mx.y;
  if (!inside) ClosePopup();
}

void PopupGetCoins::Update() {
  switch (state) {
    case ENABLED:
      PlaySkeletalStartAnimation();
      CLickOutsidePopup();
      break;
    case SHOW_AD:
      // ShowAd is tried only if CanShowAd agrees; failure of either raises the notice and closes
      // the popup.
      if (AdServices::CanShowAd(AdLocation::KEYWORD_NOT_ENOUGH_COINS, true) &&
          AdServices::ShowAd(AdLocation::KEYWORD_NOT_ENOUGH_COINS, nullptr)) {
        state = SHOWING_AD;
      } else {
        Vellum::NoVideoWarning::Raise();
        ClosePopup();
      }
      break;
    case SHOWING_AD:
      if (AdServices::state == AdServices::STATE_SHOWING_AD) break;
      if (AdServices::ad_completed) {
        // isActive stays true here until the skeleton completes "end" and the listener clears it.
        PlayAnimation("get_coins_hide");
        if (kiln::SkeletonAnimation* sk = skeletalCoins.get(); sk && sk->valid()) sk->SetAnimation(0, "end", false);
        if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance())
          w->AddCoins(REWARD_COINS, btnWatchAd ? btnWatchAd->transform()->position() : transform()->position());
        // The flag is shared with other ad flows, so it is cleared once paid; otherwise the same
        // ad could be paid again.
        AdServices::ad_completed = false;
        state = ENABLE_TOUCHES;
        // Without a coins skeleton no completion comes to close the popup.
        if (!skeletalCoins || !skeletalCoins->valid()) {
          PlayAnimation("get_coins_hidden");
          isActive = false;
        }
      } else {
        // An ad that was not completed leaves the popup open, and the player can try again.
        state = ENABLED;
      }
      break;
    case ENABLE_TOUCHES: {
      kiln::Animator* a = animator.get();
      // The show animation may still be current just after closing starts, and being past its half
      // it would pass the next test too early.
      if (a && a->currentStateName() == "get_coins_show") break;
      if (a && a->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.5f) break;
      // Leaving the state first makes the release below run once per closing. Without an animator
      // it runs on the first Update.
      state = ENABLED;
      for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>()) p->inputAllowed = true;
      for (ScrollViewItem* e : kiln::FindObjectsOfType<ScrollViewItem>()) e->EnableTouches(true);
      break;
    }
    default: break;
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PopupGetCoins)
