/*
 * A press asks for an ad when one can be shown at the location, and further presses do nothing
 * until its result arrives.
 */
#include "ads/rewarded_ad_button.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/core/ref.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void RewardedAdButton::Press() {
  if (waiting) return;
  const AdLocationKeyword keyword(location);
  if (!AdServices::CanShowAd(keyword, true)) {
    kiln::Debug::Log("RewardedAdButton: no ad to show at " + location);
    return;
  }
  // The result can arrive after the button is destroyed, so the callback holds a Ref and checks it
  // first.
  kiln::Ref<RewardedAdButton> self(this);
  waiting = AdServices::ShowAd(keyword, [self](bool completed) {
    RewardedAdButton* button = self.get();
    if (!button) return;
    button->waiting = false;
    if (completed) ++button->rewards;
    kiln::Debug::Log(completed ? "RewardedAdButton: reward granted" : "RewardedAdButton: no reward, closed early");
  });
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::RewardedAdButton)
