// Template51: the level-up reward scene ("Reward"). The level bar "expBar_skeletal" fills, the
// new level shows on its star, and the rewards unlocked between the old and the new level are
// revealed one by one in their rays, once per visit; an extra reward pays coins for a rewarded
// ad. "btn_next_custom" and the home button lead back to the scene that opened it (or the last
// map).
#pragma once

#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/mono_behaviour.h"
#include "progression/reward_item.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace kiln {
class SkeletonAnimation;
}

namespace Quorvik {

class Template51 : public Vellum::Template {
  KILN_COMPONENT(Template51, Vellum::Template)

 public:
  static constexpr const char* BAR_OBJECT = "expBar_skeletal";
  static constexpr const char* STAR_SLOT = "numberStar_mainYellowStar";

  bool rewardsLinkToScene = false;
  bool showVideoAd = false;
  int coinsRewardValue = 0;
  Vellum::ZelkSound coinsRewardSound, fillUpSound, levelUpSound, rewardSound;
  kiln::Ref<kiln::TextMesh> levelNumberText;
  std::string starSlot;  // the bar's star slot, once found
  std::vector<kiln::Ref<RewardItem>> rewards;
  float rewardSize = 4.3f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FilterRewards(int startLevel, int newLevel);
  void AddVideoAdReward();
  void PlaySound(Vellum::ZelkSound& audio);
  void OnButtonNext();
  void OnHomeButtonClick() override;
  void GiveReward();
  // How many rewards have been revealed in this visit.
  int revealed() const { return revealed_; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rewardsLinkToScene", &Template51::rewardsLinkToScene)
        .add("showVideoAd", &Template51::showVideoAd)
        .add("coinsRewardValue", &Template51::coinsRewardValue)
        .add("coinsRewardSound", &Template51::coinsRewardSound)
        .add("fillUpSound", &Template51::fillUpSound)
        .add("levelUpSound", &Template51::levelUpSound)
        .add("rewardSound", &Template51::rewardSound)
        .add("rewardSize", &Template51::rewardSize);
  }

 private:
  void SetUpRewards();
  kiln::Routine SpawnReward();
  kiln::Routine BounceIn(kiln::Ref<kiln::Transform> t, float amount);
  kiln::Ref<kiln::SkeletonAnimation> bar_;
  bool spawnStarted_ = false;
  int revealed_ = 0;
};

}  // namespace Quorvik
