/*
 * Files each callback handed over by the facade into the class-wide slot of its ad kind and
 * notification. The setters only assign, so a later call replaces what an earlier one stored, even
 * when it comes through another instance. The two capping methods end in an exception, and
 * ResetForTests empties every slot so that one test's callbacks do not reach the next.
 */
#include "ads/quor_ads_ios.h"

#include <stdexcept>

namespace Quorvik::Ads {

// Six parameters of one type, with clicked before closed. The compiler cannot notice a swapped
// pair, so the order here must stay in step with the header and the callers.
void QuorAdsIOS::SetInterstitialEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                               EventCallbackDelegate clicked, EventCallbackDelegate closed,
                                               EventCallbackDelegate no_fill, EventCallbackDelegate error) {
  // The parameters were taken by value, so moving them into the slots spares a second copy. They
  // must not be read after this.
  OnInterstitialLoadedCallback = std::move(loaded);
  OnInterstitialOpenedCallback = std::move(opened);
  OnInterstitialClickedCallback = std::move(clicked);
  OnInterstitialClosedCallback = std::move(closed);
  OnInterstitialNoFillCallback = std::move(no_fill);
  OnInterstitialErrorCallback = std::move(error);
}

// Seven callbacks this time: completed is added and clicked moves behind it, so the order differs
// from the static interstitial above.
void QuorAdsIOS::SetInterstitialVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                                    EventCallbackDelegate closed, EventCallbackDelegate completed,
                                                    EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                                    EventCallbackDelegate error) {
  OnInterstitialVideoLoadedCallback = std::move(loaded);
  OnInterstitialVideoOpenedCallback = std::move(opened);
  OnInterstitialVideoClosedCallback = std::move(closed);
  OnInterstitialVideoCompletedCallback = std::move(completed);
  OnInterstitialVideoClickedCallback = std::move(clicked);
  OnInterstitialVideoNoFillCallback = std::move(no_fill);
  OnInterstitialVideoErrorCallback = std::move(error);
}

// Takes the same order as the interstitial video setter but fills its own slots, so the two video
// kinds can have different callbacks here.
void QuorAdsIOS::SetRewardedVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                                EventCallbackDelegate closed, EventCallbackDelegate completed,
                                                EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                                EventCallbackDelegate error) {
  OnRewardedVideoLoadedCallback = std::move(loaded);
  OnRewardedVideoOpenedCallback = std::move(opened);
  OnRewardedVideoClosedCallback = std::move(closed);
  OnRewardedVideoCompletedCallback = std::move(completed);
  OnRewardedVideoClickedCallback = std::move(clicked);
  OnRewardedVideoNoFillCallback = std::move(no_fill);
  OnRewardedVideoErrorCallback = std::move(error);
}

// The playable follows the order of the two video kinds, completed included.
void QuorAdsIOS::SetPlayableEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                           EventCallbackDelegate closed, EventCallbackDelegate completed,
                                           EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                           EventCallbackDelegate error) {
  OnPlayableLoadedCallback = std::move(loaded);
  OnPlayableOpenedCallback = std::move(opened);
  OnPlayableClosedCallback = std::move(closed);
  OnPlayableCompletedCallback = std::move(completed);
  OnPlayableClickedCallback = std::move(clicked);
  OnPlayableNoFillCallback = std::move(no_fill);
  OnPlayableErrorCallback = std::move(error);
}

// Five callbacks only, since a panel has no closed or completed notification.
void QuorAdsIOS::SetPanelEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate show,
                                        EventCallbackDelegate click, EventCallbackDelegate no_fill,
                                        EventCallbackDelegate error) {
  OnPanelLoadedCallback = std::move(loaded);
  OnPanelShowCallback = std::move(show);
  OnPanelClickCallback = std::move(click);
  OnPanelNoFillCallback = std::move(no_fill);
  OnPanelErrorCallback = std::move(error);
}

// One delegate, one slot. The two-string overloads of this setter and the next are not touched
// here and stay with the base class.
void QuorAdsIOS::SetProductionAppIdRequest(EventCallbackDelegate callback) { OnProductionAppIdRequest = std::move(callback); }
void QuorAdsIOS::SetConversionModelUpdated(EventCallbackDelegate callback) { OnConversionModelUpdated = std::move(callback); }

// Throws for true and false alike. std::logic_error derives from std::exception, so a handler for
// the latter catches it.
void QuorAdsIOS::SetIsCappingEnabled(bool) { throw std::logic_error("QuorAdsIOS::SetIsCappingEnabled is not implemented"); }
// The throw is the whole body, so no value ever comes back and a caller cannot take the result for
// "off".
bool QuorAdsIOS::GetIsCappingEnabled() { throw std::logic_error("QuorAdsIOS::GetIsCappingEnabled is not implemented"); }

// Needed because the slots are static: destroying a bridge object leaves its callbacks in place.
void QuorAdsIOS::ResetForTests() {
  // The list holds addresses, so the assignment empties the real slots and not copies of them. It
  // names 6 + 7 + 7 + 7 + 5 callbacks of the five ad kinds plus the 2 single ones, 34 in all. A
  // new slot must be added by hand, or it will survive a reset.
  for (EventCallbackDelegate* slot :
       {&OnInterstitialLoadedCallback, &OnInterstitialOpenedCallback, &OnInterstitialClickedCallback,
        &OnInterstitialClosedCallback, &OnInterstitialNoFillCallback, &OnInterstitialErrorCallback,
        &OnInterstitialVideoLoadedCallback, &OnInterstitialVideoOpenedCallback, &OnInterstitialVideoClosedCallback,
        &OnInterstitialVideoCompletedCallback, &OnInterstitialVideoClickedCallback, &OnInterstitialVideoNoFillCallback,
        &OnInterstitialVideoErrorCallback, &OnRewardedVideoLoadedCallback, &OnRewardedVideoOpenedCallback,
        &OnRewardedVideoClosedCallback, &OnRewardedVideoCompletedCallback, &OnRewardedVideoClickedCallback,
        &OnRewardedVideoNoFillCallback, &OnRewardedVideoErrorCallback, &OnPlayableLoadedCallback,
        &OnPlayableOpenedCallback, &OnPlayableClosedCallback, &OnPlayableCompletedCallback, &OnPlayableClickedCallback,
        &OnPlayableNoFillCallback, &OnPlayableErrorCallback, &OnPanelLoadedCallback, &OnPanelShowCallback,
        &OnPanelClickCallback, &OnPanelNoFillCallback, &OnPanelErrorCallback, &OnProductionAppIdRequest,
        &OnConversionModelUpdated})
    *slot = nullptr;
}

}  // namespace Quorvik::Ads
