// RewardItem: one reward of the level-up reward scene. It belongs to a level; a tap opens its
// linked scene, or, for the link "watch_ad", pays coins after a completed rewarded ad.
// RewardsList: the reward scene's list of items and the three effect templates (rays behind a
// reward, its unlock animation, its sparkles).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class RewardItem : public kiln::MonoBehaviour, public kiln::IPointerDownHandler, public kiln::IPointerUpHandler {
  KILN_COMPONENT(RewardItem, kiln::MonoBehaviour)

 public:
  enum State { STAT_ENABLED = 0, STAT_SHOWING_VIDEO_AD = 1 };
  static constexpr const char* LINK_WATCH_AD = "watch_ad";

  State state = STAT_ENABLED;
  int level = 0;
  std::string sceneLink;
  int coinsRewardValue = 0;
  kiln::Ref<kiln::CircleCollider2D> circleCollider;
  std::shared_ptr<kiln::SkeletonData> skeletonDataAsset;

  void Awake() override;
  void Update() override;
  // The press is taken so that the release comes back here: the event system sends a pointer
  // up only to the object that took the pointer down.
  void OnPointerDown(kiln::PointerEventData&) override {}
  void OnPointerUp(kiln::PointerEventData& e) override;
  // Fits the item's picture: a half-extent above 2 scales it to 0.8 x 2 / extent.
  void CalculateSize();
  void InitSkeletonAnimation();
  void GiveRewardForAd();
  // The scale CalculateSize gives for half-extents (ex, ey).
  static float FittedScale(float ex, float ey);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("level", &RewardItem::level)
        .add("sceneLink", &RewardItem::sceneLink)
        .add("coinsRewardValue", &RewardItem::coinsRewardValue)
        .add("skeletonDataAsset", &RewardItem::skeletonDataAsset);
  }
};

class RewardsList : public kiln::MonoBehaviour {
  KILN_COMPONENT(RewardsList, kiln::MonoBehaviour)

 public:
  std::vector<kiln::Ref<RewardItem>> rewards;
  kiln::Ref<kiln::GameObject> whiteRaysPrefab, unlockItemAnimationPrefab, starsSparkleAnimationPrefab;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rewards", &RewardsList::rewards)
        .add("whiteRaysPrefab", &RewardsList::whiteRaysPrefab)
        .add("unlockItemAnimationPrefab", &RewardsList::unlockItemAnimationPrefab)
        .add("starsSparkleAnimationPrefab", &RewardsList::starsSparkleAnimationPrefab);
  }
};

}  // namespace Quorvik
