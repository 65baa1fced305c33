/*
 * Declares the abstract set of calls through which ads are configured, loaded, shown and reported
 * on, without tying the caller to a platform. Requests return nothing about their outcome; that
 * comes back through events, which are registered either as a receiver with message names or as
 * callbacks. Both forms exist side by side for each ad format, and an implementation has to define
 * both.
 */
#pragma once
// InterfaceNativeBridge: what the ad client facade asks of the native side of the maker's ad
// client. QuorAdsAndroid reaches the Android library; QuorAdsDummy and QuorAdsIOS stand where
// no library is (every operation without effect, empty answers).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_preferences.h"
#include "ads/conversion_model.h"

namespace Quorvik::Ads {

// A callback of the native side: the message text.
using EventCallbackDelegate = std::function<void(const std::string&)>;

// Every operation is pure virtual, so a method added here must also be defined in each concrete
// bridge, with an empty body where it has no effect; otherwise that bridge stays abstract and
// cannot be created.
class InterfaceNativeBridge {
 public:
  // Virtual so that a bridge deleted through a pointer to this interface runs its own destructor.
  virtual ~InterfaceNativeBridge() = default;

  virtual void InitNativeBridge(const std::string& receiver_name) = 0;
  virtual void Init() = 0;
  virtual void SetDebugMode(bool enabled) = 0;
  // The timeouts, limits and sizes are plain ints with no unit in the signature, so the compiler
  // cannot catch a value given in the wrong unit.
  virtual void SetCacheIdleTimeout(int value) = 0;
  virtual void SetCacheFailedTimeout(int value) = 0;
  virtual void SetCacheHandleTimeout(int value) = 0;
  virtual void SetConnectionSpeedLimit(int value) = 0;
  virtual void SetConnectionTimeout(int value) = 0;
  virtual void SetSpeedTestPacketUrl(const std::string& url) = 0;
  virtual void SetSpeedTestPacketSize(int value) = 0;
  virtual void SetVastUrl(const std::string& url) = 0;
  virtual void InitSharedData(const std::string& suite_name) = 0;
  virtual void AddFilter(const std::string& filter) = 0;
  virtual void RemoveFilter(const std::string& filter) = 0;
  // Returned by value: changing the list does not change the filters, which takes AddFilter or
  // RemoveFilter.
  virtual std::vector<std::string> GetFilters() = 0;
  virtual void SetTargetAdCampaign(const std::string& campaign_id) = 0;
  virtual std::string GetTargetAdCampaign() = 0;
  // An empty optional means that there is no model to hand over, which differs from a model whose
  // fields are all empty, so test it before use.
  virtual std::optional<ConversionModel> GetConversionModel() = 0;
  virtual void SetCacheStaticLimit(int value) = 0;
  virtual void SetCacheVideoLimit(int value) = 0;
  virtual void SetCachePanelLimit(int value) = 0;
  // Automatic caching is switched separately for static, video and panel ads, the same three
  // groups as the cache limits above; neither set has a call for playables.
  virtual void SetAutoCacheStaticState(bool enabled) = 0;
  virtual void SetAutoCacheVideoState(bool enabled) = 0;
  virtual void SetAutoCachePanelState(bool enabled) = 0;
  // Loading and showing are separate requests for each format. Neither returns a result, so a
  // caller that needs to know whether an ad arrived has to register for the loaded, no_fill and
  // error events.
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadInterstitialVideo() = 0;
  virtual void ShowInterstitialVideo() = 0;
  virtual void InterstitialVideoDuration(int duration) = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void SetCloseableVideo(bool closeable) = 0;
  virtual void LoadPlayable() = 0;
  virtual void ShowPlayable() = 0;
  virtual void LoadPanel() = 0;
  // The panel is the one format with a hide call, and the only one whose show request takes a
  // position.
  virtual void ShowPanel(bool animated, AdOffset offset) = 0;
  virtual void HidePanel(bool animated) = 0;
  // These calls carry only on or off. The numbers travel separately through the limit calls
  // further down, so setting a limit here does not imply that its switch is on, nor the reverse.
  virtual void SetCampaignCappingState(bool enabled) = 0;
  virtual void SetCreativeCappingState(bool enabled) = 0;
  virtual void SetGameCappingState(bool enabled) = 0;
  virtual void SetCampaignInRowCappingState(bool enabled) = 0;
  virtual void SetCreativeInRowCappingState(bool enabled) = 0;
  virtual void SetGameInRowCappingState(bool enabled) = 0;
  virtual void SetCampaignMaxLoadsCappingState(bool enabled) = 0;
  virtual void SetCreativeMaxLoadsCappingState(bool enabled) = 0;
  virtual void SetGameMaxLoadsCappingState(bool enabled) = 0;
  virtual void SetCampaignsCappedByAdType(bool enabled) = 0;
  virtual void SetCreativeCappedByAdType(bool enabled) = 0;
  virtual void SetGamesCappedByAdType(bool enabled) = 0;
  virtual void SetCampaignsInRowLimit(int limit) = 0;
  virtual void SetCreativeInRowLimit(int limit) = 0;
  virtual void SetGameInRowLimit(int limit) = 0;
  virtual void SetCappingPerCampaign(int limit) = 0;
  virtual void SetCappingPerCreative(int limit) = 0;
  virtual void SetCappingPerGame(int limit) = 0;
  virtual void Print(const std::string& tag, const std::string& message) = 0;
  virtual void TrackInstall() = 0;
  virtual void SetInstallTrackingUrl(const std::string& url) = 0;
  virtual void SetAttributionEnabled(bool enabled) = 0;

  // Receiver names for the library's messages (the Android bridge registers them itself).
  virtual void SetStaticEvents(const std::string& receiver, const std::string& loaded, const std::string& opened,
                               const std::string& clicked, const std::string& closed, const std::string& no_fill,
                               const std::string& error) = 0;
  // The order differs from SetStaticEvents: closed and completed come before clicked here, while
  // there clicked precedes closed. All arguments are strings, so a swapped pair compiles and binds
  // the wrong message name to an event.
  virtual void SetVideoInterstitialEvents(const std::string& receiver, const std::string& loaded,
                                          const std::string& opened, const std::string& closed,
                                          const std::string& completed, const std::string& clicked,
                                          const std::string& no_fill, const std::string& error) = 0;
  virtual void SetVideoEvents(const std::string& receiver, const std::string& loaded, const std::string& opened,
                              const std::string& closed, const std::string& completed, const std::string& clicked,
                              const std::string& no_fill, const std::string& error) = 0;
  virtual void SetPlayableEvents(const std::string& receiver, const std::string& loaded, const std::string& opened,
                                 const std::string& closed, const std::string& completed, const std::string& clicked,
                                 const std::string& no_fill, const std::string& error) = 0;
  // Panels have neither an opened nor a closed event; show and click take the second and third
  // places, and the list ends with no_fill and error as the others do.
  virtual void SetPanelEvents(const std::string& receiver, const std::string& loaded, const std::string& show,
                              const std::string& click, const std::string& no_fill, const std::string& error) = 0;
  // Shares its name with the callback form below. The argument count selects the overload: a
  // receiver and a name here, a single callable there.
  virtual void SetProductionAppIdRequest(const std::string& receiver, const std::string& name) = 0;
  virtual void SetConversionModelUpdated(const std::string& receiver, const std::string& name) = 0;

  // Callbacks instead of messages (platforms whose library calls back directly).
  virtual void SetInterstitialEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                             EventCallbackDelegate clicked, EventCallbackDelegate closed,
                                             EventCallbackDelegate no_fill, EventCallbackDelegate error) = 0;
  // Takes the same seven events in the same order as SetVideoInterstitialEvents, without the
  // receiver. The delegates share one type, so here too the compiler does not notice two swapped
  // arguments.
  virtual void SetInterstitialVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                                  EventCallbackDelegate closed, EventCallbackDelegate completed,
                                                  EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                                  EventCallbackDelegate error) = 0;
  virtual void SetRewardedVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                              EventCallbackDelegate closed, EventCallbackDelegate completed,
                                              EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                              EventCallbackDelegate error) = 0;
  virtual void SetPlayableEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened,
                                         EventCallbackDelegate closed, EventCallbackDelegate completed,
                                         EventCallbackDelegate clicked, EventCallbackDelegate no_fill,
                                         EventCallbackDelegate error) = 0;
  // Delegates are passed by value, so an implementation can keep its own copy after the call
  // returns. Whatever a callback captures by reference must live as long as it can still be
  // called.
  virtual void SetPanelEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate show,
                                      EventCallbackDelegate click, EventCallbackDelegate no_fill,
                                      EventCallbackDelegate error) = 0;
  // A default-constructed delegate is accepted by the type, but calling it throws
  // std::bad_function_call, so an implementation that allows unset callbacks must test them before
  // the call.
  virtual void SetProductionAppIdRequest(EventCallbackDelegate callback) = 0;
  virtual void SetConversionModelUpdated(EventCallbackDelegate callback) = 0;
};

}  // namespace Quorvik::Ads
