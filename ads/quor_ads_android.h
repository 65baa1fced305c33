/*
 * Presents the whole ad client interface to the facade and carries it out through three optional
 * handles. A small set of guard methods reads those handles, and one private template holds the
 * route to the library, so the operations share one way of testing and one way of calling.
 * Notifications can be registered in two forms: as the names of a receiver and its methods, or as
 * callback delegates. Both forms keep the same order of arguments within an ad kind, though that
 * order differs between kinds.
 */
#pragma once
// QuorAdsAndroid: the ad client bridge on Android. Each operation is one static call of the
// library's class "com.quorvik.kiln.KilnBridge" through the engine's Android interop, with the
// activity and application context where the library wants them. Without its handles (no
// native environment: the desktop, like the engine's editor) an operation makes no call and a
// getter gives its empty answer. A failure of the library or the interop propagates to the
// caller; only an unreadable conversion model is caught (none). The bridge logs nothing.
#include <optional>

#include "ads/interface_native_bridge.h"
#include "engine/android/android_java.h"

namespace Quorvik::Ads {

// The handles are ordinary members, so each object holds its own set, unlike QuorAdsIOS, whose
// callbacks belong to the class. A second instance starts with empty handles.
class QuorAdsAndroid : public InterfaceNativeBridge {
 public:
  // QuorAdsWrapper::Init runs the facade's step of the same name first, then the settings, then
  // the shared data, and the facade's Init after those.
  void InitNativeBridge(const std::string& receiver_name) override;
  void Init() override;
  void SetDebugMode(bool enabled) override;
  void SetCacheIdleTimeout(int value) override;
  void SetCacheFailedTimeout(int value) override;
  void SetCacheHandleTimeout(int value) override;
  void SetConnectionSpeedLimit(int value) override;
  void SetConnectionTimeout(int value) override;
  void SetSpeedTestPacketUrl(const std::string& url) override;
  void SetSpeedTestPacketSize(int value) override;
  void SetVastUrl(const std::string& url) override;
  void InitSharedData(const std::string& suite_name) override;
  void AddFilter(const std::string& filter) override;
  void RemoveFilter(const std::string& filter) override;
  std::vector<std::string> GetFilters() override;
  void SetTargetAdCampaign(const std::string& campaign_id) override;
  std::string GetTargetAdCampaign() override;
  // The optional separates "no model" from a model with default values. QuorAdsWrapper raises its
  // update event only when the facade's getter gives it a filled one.
  std::optional<ConversionModel> GetConversionModel() override;
  void SetCacheStaticLimit(int value) override;
  void SetCacheVideoLimit(int value) override;
  void SetCachePanelLimit(int value) override;
  void SetAutoCacheStaticState(bool enabled) override;
  void SetAutoCacheVideoState(bool enabled) override;
  void SetAutoCachePanelState(bool enabled) override;
  // Loads and shows return nothing, so what became of an ad is learned from the notifications
  // registered further down.
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadInterstitialVideo() override;
  void ShowInterstitialVideo() override;
  // A setter in spite of its name: the wrapper feeds it the configured duration at start, together
  // with the other settings.
  void InterstitialVideoDuration(int duration) override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo() override;
  void SetCloseableVideo(bool closeable) override;
  void LoadPlayable() override;
  void ShowPlayable() override;
  void LoadPanel() override;
  // Neither argument has a default here, so a call through this type must pass the offset as well.
  void ShowPanel(bool animated, AdOffset offset) override;
  void HidePanel(bool animated) override;
  void SetCampaignCappingState(bool enabled) override;
  void SetCreativeCappingState(bool enabled) override;
  void SetGameCappingState(bool enabled) override;
  void SetCampaignInRowCappingState(bool enabled) override;
  void SetCreativeInRowCappingState(bool enabled) override;
  void SetGameInRowCappingState(bool enabled) override;
  void SetCampaignMaxLoadsCappingState(bool enabled) override;
  void SetCreativeMaxLoadsCappingState(bool enabled) override;
  void SetGameMaxLoadsCappingState(bool enabled) override;
  void SetCampaignsCappedByAdType(bool enabled) override;
  void SetCreativeCappedByAdType(bool enabled) override;
  void SetGamesCappedByAdType(bool enabled) override;
  void SetCampaignsInRowLimit(int limit) override;
  void SetCreativeInRowLimit(int limit) override;
  void SetGameInRowLimit(int limit) override;
  void SetCappingPerCampaign(int limit) override;
  void SetCappingPerCreative(int limit) override;
  void SetCappingPerGame(int limit) override;
  void Print(const std::string& tag, const std::string& message) override;
  void TrackInstall() override;
  void SetInstallTrackingUrl(const std::string& url) override;
  void SetAttributionEnabled(bool enabled) override;
  // Here clicked comes before closed, and there is no completed name. Every argument is a string,
  // so a swapped pair compiles and simply sends a notification to the wrong method.
  void SetStaticEvents(const std::string& receiver, const std::string& loaded, const std::string& opened, const std::string& clicked, const std::string& closed, const std::string& no_fill, const std::string& error) override;
  // From here the order is closed, completed, clicked, shared by both video kinds and the
  // playable. Do not copy an argument list from the static kind above.
  void SetVideoInterstitialEvents(const std::string& receiver, const std::string& loaded, const std::string& opened, const std::string& closed, const std::string& completed, const std::string& clicked, const std::string& no_fill, const std::string& error) override;
  void SetVideoEvents(const std::string& receiver, const std::string& loaded, const std::string& opened, const std::string& closed, const std::string& completed, const std::string& clicked, const std::string& no_fill, const std::string& error) override;
  void SetPlayableEvents(const std::string& receiver, const std::string& loaded, const std::string& opened, const std::string& closed, const std::string& completed, const std::string& clicked, const std::string& no_fill, const std::string& error) override;
  // A panel has show and click in place of opened and clicked, and neither closed nor completed.
  void SetPanelEvents(const std::string& receiver, const std::string& loaded, const std::string& show, const std::string& click, const std::string& no_fill, const std::string& error) override;
  // The two-string form. The single-delegate overload below has the same name, and the argument
  // count picks between them.
  void SetProductionAppIdRequest(const std::string& receiver, const std::string& name) override;
  void SetConversionModelUpdated(const std::string& receiver, const std::string& name) override;
  // The argument order matches SetStaticEvents without the receiver, and the following four match
  // their string forms in the same way.
  void SetInterstitialEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened, EventCallbackDelegate clicked, EventCallbackDelegate closed, EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  void SetInterstitialVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened, EventCallbackDelegate closed, EventCallbackDelegate completed, EventCallbackDelegate clicked, EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  void SetRewardedVideoEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened, EventCallbackDelegate closed, EventCallbackDelegate completed, EventCallbackDelegate clicked, EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  void SetPlayableEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate opened, EventCallbackDelegate closed, EventCallbackDelegate completed, EventCallbackDelegate clicked, EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  void SetPanelEventCallbacks(EventCallbackDelegate loaded, EventCallbackDelegate show, EventCallbackDelegate click, EventCallbackDelegate no_fill, EventCallbackDelegate error) override;
  void SetProductionAppIdRequest(EventCallbackDelegate callback) override;
  void SetConversionModelUpdated(EventCallbackDelegate callback) override;

  // Outside the interface; nothing in the game calls them.
  void SetIsCappingEnabled(bool enabled);
  bool GetIsCappingEnabled();
  // This setter and the next have empty twins in QuorAdsDummy. Neither is marked override, so a
  // caller needs the concrete type to reach them.
  void SetProductionAppId(const std::string& id);
  void SetPlatformName(const std::string& name);

  // True tells only that the first handle is filled; the activity or the context may still be
  // empty.
  bool hasNativeBridge() const { return nativeBridge.has_value(); }

 private:
  // A caller names at most the result type, void by default, and the argument types are deduced,
  // as in Static<bool>(name, value). Only the declaration stands here, so a source file that calls
  // it needs the definition in view or an explicit instantiation.
  template <class R = void, class... A>
  R Static(const char* method, A&&... args);
  bool B() const { return nativeBridge.has_value(); }
  // The guards build on each other. With the bridge and the activity filled but no context, B and
  // BA are true while BC and BAC are false.
  bool BA() const { return B() && activity.has_value(); }
  bool BC() const { return B() && context.has_value(); }
  bool BAC() const { return BA() && context.has_value(); }

  // All three are optional and start empty. Test the guard that covers every handle a call uses
  // before dereferencing, since reading an empty optional is undefined behaviour.
  std::optional<kiln::android::AndroidJavaObject> nativeBridge, activity, context;
};

}  // namespace Quorvik::Ads
