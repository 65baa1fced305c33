/*
 * Overrides just the callback setters of the silent bridge and leaves the remaining operations to
 * that base. What the setters receive lands in static slots, grouped by ad kind, which are shared
 * by all instances and outlive them. Beside the slots stands a set of text tags that parallels the
 * notification list in QuorAdsEvent. A static reset empties the slots between tests.
 */
#pragma once
// QuorAdsIOS: the bridge of the second mobile platform. It makes no native call; it only keeps
// the callbacks the facade hands it (nothing calls them). The capping pair is not implemented
// there and fails.
#include <string>

#include "ads/quor_ads_silent_bridge.h"

namespace Quorvik::Ads {

// The objects add no data members of their own to the base: tags and callbacks are all static
// inline, which gives the program one copy of each although they are defined in a header.
class QuorAdsIOS : public QuorAdsSilentBridge {
 public:
  // The tags under which that platform's native side names its notifications.
  static inline const std::string INTERSTITIAL_LOADED = "INTERSTITIAL_LOADED";
  // In each tag the text equals the constant's own name, so renaming a constant must not change
  // its text.
  static inline const std::string INTERSTITIAL_OPENED = "INTERSTITIAL_OPENED";
  static inline const std::string INTERSTITIAL_CLICKED = "INTERSTITIAL_CLICKED";
  static inline const std::string INTERSTITIAL_CLOSED = "INTERSTITIAL_CLOSED";
  static inline const std::string INTERSTITIAL_NOFILL = "INTERSTITIAL_NOFILL";
  static inline const std::string INTERSTITIAL_ERROR = "INTERSTITIAL_ERROR";
  // Both video kinds and the playable have seven tags, one more than the static interstitial,
  // because they also report completion.
  static inline const std::string INTERSTITIAL_VIDEO_LOADED = "INTERSTITIAL_VIDEO_LOADED";
  static inline const std::string INTERSTITIAL_VIDEO_OPENED = "INTERSTITIAL_VIDEO_OPENED";
  static inline const std::string INTERSTITIAL_VIDEO_CLOSED = "INTERSTITIAL_VIDEO_CLOSED";
  static inline const std::string INTERSTITIAL_VIDEO_COMPLETED = "INTERSTITIAL_VIDEO_COMPLETED";
  static inline const std::string INTERSTITIAL_VIDEO_CLICKED = "INTERSTITIAL_VIDEO_CLICKED";
  static inline const std::string INTERSTITIAL_VIDEO_NOFILL = "INTERSTITIAL_VIDEO_NOFILL";
  static inline const std::string INTERSTITIAL_VIDEO_ERROR = "INTERSTITIAL_VIDEO_ERROR";
  // Separate tags from the interstitial video, although the wrapper treats the two video kinds as
  // sharing one cache.
  static inline const std::string REWARDED_VIDEO_LOADED = "REWARDED_VIDEO_LOADED";
  static inline const std::string REWARDED_VIDEO_OPENED = "REWARDED_VIDEO_OPENED";
  static inline const std::string REWARDED_VIDEO_CLOSED = "REWARDED_VIDEO_CLOSED";
  static inline const std::string REWARDED_VIDEO_COMPLETED = "REWARDED_VIDEO_COMPLETED";
  static inline const std::string REWARDED_VIDEO_CLICKED = "REWARDED_VIDEO_CLICKED";
  static inline const std::string REWARDED_VIDEO_NOFILL = "REWARDED_VIDEO_NOFILL";
  static inline const std::string REWARDED_VIDEO_ERROR = "REWARDED_VIDEO_ERROR";
  static inline const std::string PLAYABLE_LOADED = "PLAYABLE_LOADED";
  static inline const std::string PLAYABLE_OPENED = "PLAYABLE_OPENED";
  static inline const std::string PLAYABLE_CLOSED = "PLAYABLE_CLOSED";
  static inline const std::string PLAYABLE_COMPLETED = "PLAYABLE_COMPLETED";
  static inline const std::string PLAYABLE_CLICKED = "PLAYABLE_CLICKED";
  static inline const std::string PLAYABLE_NOFILL = "PLAYABLE_NOFILL";
  static inline const std::string PLAYABLE_ERROR = "PLAYABLE_ERROR";
  // Panel tags say SHOW and CLICK, not OPENED and CLICKED, as the enumerators in QuorAdsEvent do.
  static inline const std::string PANEL_LOADED = "PANEL_LOADED";
  static inline const std::string PANEL_SHOW = "PANEL_SHOW";
  static inline const std::string PANEL_CLICK = "PANEL_CLICK";
  static inline const std::string PANEL_NOFILL = "PANEL_NOFILL";
  static inline const std::string PANEL_ERROR = "PANEL_ERROR";
  // This text ends in UPDATED while the enumerator in QuorAdsEvent ends in UPDATE, so the two
  // cannot be matched by comparing names. The application id request has an enumerator but no tag
  // here.
  static inline const std::string CONVERSION_MODEL_UPDATED = "CONVERSION_MODEL_UPDATED";

  // The stored callbacks (class-wide, none at start).
  static inline EventCallbackDelegate OnInterstitialLoadedCallback, OnInterstitialOpenedCallback,
      OnInterstitialClickedCallback, OnInterstitialClosedCallback, OnInterstitialNoFillCallback,
      OnInterstitialErrorCallback;
  // One slot per notification, so a slot holds a single callback and not a list of them.
  static inline EventCallbackDelegate OnInterstitialVideoLoadedCallback, OnInterstitialVideoOpenedCallback,
      OnInterstitialVideoClosedCallback, OnInterstitialVideoCompletedCallback, OnInterstitialVideoClickedCallback,
      OnInterstitialVideoNoFillCallback, OnInterstitialVideoErrorCallback;
  static inline EventCallbackDelegate OnRewardedVideoLoadedCallback, OnRewardedVideoOpenedCallback,
      OnRewardedVideoClosedCallback, OnRewardedVideoCompletedCallback, OnRewardedVideoClickedCallback,
      OnRewardedVideoNoFillCallback, OnRewardedVideoErrorCallback;
  static inline EventCallbackDelegate OnPlayableLoadedCallback, OnPlayableOpenedCallback, OnPlayableClosedCallback,
      OnPlayableCompletedCallback, OnPlayableClickedCallback, OnPlayableNoFillCallback, OnPlayableErrorCallback;
  // The panel group has five slots, matching its five tags.
  static inline EventCallbackDelegate OnPanelLoadedCallback, OnPanelShowCallback, OnPanelClickCallback,
      OnPanelNoFillCallback, OnPanelErrorCallback;
  // These two belong to no ad kind, and each has a setter of its own.
  static inline EventCallbackDelegate OnProductionAppIdRequest, OnConversionModelUpdated;

  using QuorAdsSilentBridge::SetConversionModelUpdated;
  using QuorAdsSilentBridge::SetProductionAppIdRequest;

  // The parameter order follows the interface and not the order of the later groups: clicked
  // stands before closed here.
  void SetInterstitialEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                     EventCallbackDelegate clicked, EventCallbackDelegate closed,
                                     EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  // This setter and the next two share one order, with completed between closed and clicked.
  void SetInterstitialVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                          EventCallbackDelegate closed, EventCallbackDelegate completed,
                                          EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                          EventCallbackDelegate error) override;
  void SetRewardedVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                      EventCallbackDelegate closed, EventCallbackDelegate completed,
                                      EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                      EventCallbackDelegate error) override;
  void SetPlayableEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                 EventCallbackDelegate closed, EventCallbackDelegate completed,
                                 EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                 EventCallbackDelegate error) override;
  void SetPanelEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate show, EventCallbackDelegate click,
                              EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  // Declaring this overload alone would hide the base's two-string overload of the same name. The
  // using lines above bring it back, so both forms can be called on this type, and the same holds
  // for the next setter.
  void SetProductionAppIdRequest(EventCallbackDelegate callback) override;
  void SetConversionModelUpdated(EventCallbackDelegate callback) override;

  // Not implemented on that platform: both throw std::logic_error.
  void SetIsCappingEnabled(bool enabled);
  // Not marked override, like its setter, so only code that holds this concrete type can call the
  // pair.
  bool GetIsCappingEnabled();

  // Static because the state it clears is static: a test can call it without building a bridge.
  static void ResetForTests();
};

}  // namespace Quorvik::Ads
