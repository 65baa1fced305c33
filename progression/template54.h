// Template54: the earnings scene. It counts up the coins earned in the branch since the last
// map and offers to double them for a rewarded ad ("btn_double_coins"); "btn_next" and the home
// button lead on at any time. Without ads it skips itself. Template49: a plain reward scene
// whose "btn_next" finishes it.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/text_mesh.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace kiln {
class SkeletonAnimation;
}

namespace Quorvik {

class Template54 : public Vellum::Template {
  KILN_COMPONENT(Template54, Vellum::Template)

 public:
  static constexpr int STAT_COUNTING_COINS = 100;
  static constexpr int STAT_WAITING_INPUT = 101;
  static constexpr int STAT_DOUBLING_COINS = 102;
  static constexpr int STAT_FINISHED = 103;
  static constexpr int STAT_END_ANIMATION = 104;

  kiln::Ref<Vellum::PlayObj> btnNext, btnDoubleCoins;
  kiln::Ref<kiln::TextMesh> earnedCoinsAmountText;
  kiln::Ref<kiln::SkeletonAnimation> skeletalCollectCoinsPicture, skeletalStarAward, skeletalBtn2xCoins;
  kiln::Ref<kiln::GameObject> earningsBg;
  std::shared_ptr<kiln::AudioClip> rewardAppearSound, earningsCoinsMonoSound, earningsCountingScoreSound, earningsSparkleSound;
  float totalCoinsEarned = 0, currentCoinAmount = 0, doubledCoinsIncrement = 0, coinIncrement = 0;

  void CheckSkip() override;
  void Start() override;
  void Update() override;
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  void OnDoubleCoinsClick();
  void ShowAd();
  // A whole amount without a decimal point, else the plain decimal number.
  static std::string AmountText(float amount);

 private:
  void ShowAmount(float amount);
  kiln::Animator* bgAnimator() const;
};

class Template49 : public Vellum::Template {
  KILN_COMPONENT(Template49, Vellum::Template)

 public:
  void Start() override;
};

}  // namespace Quorvik
