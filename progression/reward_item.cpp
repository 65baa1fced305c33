/*
 * Turns a tap on a reward into a scene change or a paid video ad. OnPointerUp starts the ad and
 * only marks the item as waiting; Update polls the ad service and calls GiveRewardForAd after a
 * completed one. CalculateSize and InitSkeletonAnimation set up the item's look and are not called
 * from Awake.
 */
#include "progression/reward_item.h"

#include "ads/ad_services.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "progression/template51.h"
#include "scene/coin_wallet.h"
#include "scene/coins_popup.h"
#include "scene/game_manager.h"

namespace Quorvik {

void RewardItem::Awake() {
  if (!circleCollider) circleCollider.reset(gameObject()->AddComponent<kiln::CircleCollider2D>());
}

// The larger half-extent decides: 4 gives 0.4, which brings it to 1.6, while exactly 2 keeps scale
// 1.
float RewardItem::FittedScale(float ex, float ey) {
  float extent = ex > ey ? ex : ey;
  return extent > 2 ? 0.8f * 2 / extent : 1.0f;
}

void RewardItem::CalculateSize() {
  // Used when the item has neither renderer; 2 is not above the limit, so the scale becomes 1.
  kiln::Vector3 e{2, 2, 0};
  if (auto* sr = GetComponent<kiln::SpriteRenderer>())
    e = sr->bounds().extents;
  else if (auto* mr = GetComponent<kiln::MeshRenderer>())
    e = mr->bounds().extents;
  float s = FittedScale(e.x, e.y);
  transform()->set_localScale({s, s, s});
}

void RewardItem::OnPointerUp(kiln::PointerEventData&) {
  // An item without a link ignores taps.
  if (sceneLink.empty()) return;
  if (sceneLink != LINK_WATCH_AD) {
    Vellum::GameManager::LoadScene(sceneLink);
    return;
  }
  if (!AdServices::CanShowAd(AdLocation::KEYWORD_REWARD_COINS, true)) {
    Vellum::NoVideoWarning::Raise();
    return;
  }
  if (AdServices::ShowAd(AdLocation::KEYWORD_REWARD_COINS, nullptr)) {
    state = STAT_SHOWING_VIDEO_AD;
  } else {
    Vellum::NoVideoWarning::Raise();
    state = STAT_ENABLED;
  }
}

void RewardItem::Update() {
  // Goes on only if this item started an ad and that ad is no longer showing.
  if (state != STAT_SHOWING_VIDEO_AD || AdServices::state == AdServices::STATE_SHOWING_AD) return;
  if (AdServices::ad_completed) {
    // Cleared before paying, so no other ad flow can take the same completion as its own.
    AdServices::ad_completed = false;
    GiveRewardForAd();
  }
  // An ad that ended without completion pays nothing; the item can be tapped again, and a
  // later completed ad of another flow is not paid here.
  state = STAT_ENABLED;
}

// Template51 is looked up on the main camera and is optional: without it the coins are still paid,
// but no bars are enabled and no sound plays.
void RewardItem::GiveRewardForAd() {
  Template51* t = nullptr;
  if (kiln::Camera* cam = kiln::Camera::main()) t = cam->GetComponent<Template51>();
  if (t) t->EnableAllBars(true);
  if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance()) w->AddCoins(coinsRewardValue, transform()->position());
  if (t) t->PlaySound(t->coinsRewardSound);
  // Comes last because it switches off the object that holds this item.
  if (kiln::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void RewardItem::InitSkeletonAnimation() {
  if (!skeletonDataAsset) return;
  auto* anim = gameObject()->AddComponent<kiln::SkeletonAnimation>();
  if (!GetComponent<kiln::SkeletonRenderer>()) gameObject()->AddComponent<kiln::SkeletonRenderer>();
  anim->skeletonDataAsset = skeletonDataAsset;
  std::string name;
  // The first name found wins. An asset with "spin" and "Start" plays "Start"; one with only
  // "spin" falls through to its first animation.
  for (const char* n : {"idle", "Idle", "start", "Start"})
    if (skeletonDataAsset->FindAnimation(n)) {
      name = n;
      break;
    }
  if (name.empty() && !skeletonDataAsset->animations.empty()) name = skeletonDataAsset->animations.front().name;
  // The asset must be set before this call, and the animation is chosen after it.
  anim->Initialize(true);
  anim->loop = true;
  if (!name.empty()) anim->SetAnimation(0, name, true);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::RewardItem)
KILN_REGISTER(Quorvik::RewardsList)
