/*
 * Turns bridge operations into static calls on the Java class of the ad client library.
 * InitNativeBridge comes first: it stores the activity, the application context and the library's
 * bridge object, which later calls depend on, and registers the message names. Answers to loads
 * and shows do not come back as return values; the library sends them as named messages to the
 * receiver object, where QuorAds::ReceiveMessage picks them up. That is why the setters taking
 * delegates are empty here.
 */
#include "ads/quor_ads_android.h"

#include "engine/android/ad_client_library.h"
#include "engine/android/player_activity.h"
#include "engine/data/json.h"

namespace Quorvik::Ads {

using kiln::android::AndroidEnvironment;
using kiln::android::AndroidJavaClass;
using kiln::android::AndroidJavaObject;

// One static call of the library's class; the class handle is held for the call only.
template <class R, class... A>
R QuorAdsAndroid::Static(const char* method, A&&... args) {
  // R cannot be deduced from the arguments, so calls that name no type, such as Static("init",
  // *context), rely on the default in the declaration. A call that reads an answer must name its
  // type, as in Static<bool>.
  AndroidJavaClass cls(kiln::android::AD_CLIENT_LIBRARY_CLASS);
  return cls.CallStatic<R>(method, std::forward<A>(args)...);
}

void QuorAdsAndroid::InitNativeBridge(const std::string& receiver) {
  if (!AndroidEnvironment::present()) return;  // no native side here: every operation stays silent
  {
    AndroidJavaClass player(kiln::android::KILN_ACTIVITY_CLASS);
    AndroidJavaObject a = player.GetStatic<AndroidJavaObject>("currentActivity");
    // A null activity has no application context to ask for. Throwing here leaves activity,
    // context and nativeBridge as they were.
    if (a.isNull()) throw kiln::android::JavaException("java.lang.NullPointerException: currentActivity");
    AndroidJavaObject c = a.Call<AndroidJavaObject>("getApplicationContext");
    // Stored only after both lookups have succeeded, so a failing getApplicationContext cannot
    // leave a new activity beside an old or absent context.
    activity = std::move(a);
    context = std::move(c);
  }
  {
    AndroidJavaClass cls(kiln::android::AD_CLIENT_LIBRARY_CLASS);
    // Needs the activity stored just above. If no bridge object comes back, the throw skips the
    // registrations below, while activity and context remain set.
    AndroidJavaObject bridge = cls.CallStatic<AndroidJavaObject>("getInstance", *activity);
    if (bridge.isNull()) throw kiln::android::JavaException("getInstance gave no bridge object");
    nativeBridge = std::move(bridge);
  }
  // The names must match the rows of QuorAds::Receivers letter for letter. For example, the
  // library sends "OnInterstitialClickedCallback" to the receiver, ReceiveMessage finds the row
  // with INTERSTITIAL_CLICKED, and the OnInterstitialClicked handlers run.
  SetStaticEvents(receiver, "OnInterstitialLoadedCallback", "OnInterstitialOpenedCallback",
                  "OnInterstitialClickedCallback", "OnInterstitialClosedCallback", "OnInterstitialNoFillCallback",
                  "OnInterstitialErrorCallback");
  // Position decides which event a name stands for. The order differs from the static group above:
  // closed and completed come before clicked here, and again for rewarded videos and playables.
  SetVideoInterstitialEvents(receiver, "OnInterstitialVideoLoadedCallback", "OnInterstitialVideoOpenedCallback",
                             "OnInterstitialVideoClosedCallback", "OnInterstitialVideoCompletedCallback",
                             "OnInterstitialVideoClickedCallback", "OnInterstitialVideoNoFillCallback",
                             "OnInterstitialVideoErrorCallback");
  SetVideoEvents(receiver, "OnRewardedVideoLoadedCallback", "OnRewardedVideoOpenedCallback",
                 "OnRewardedVideoClosedCallback", "OnRewardedVideoCompletedCallback", "OnRewardedVideoClickedCallback",
                 "OnRewardedVideoNoFillCallback", "OnRewardedVideoErrorCallback");
  SetPlayableEvents(receiver, "OnPlayableLoadedCallback", "OnPlayableOpenedCallback", "OnPlayableClosedCallback",
                    "OnPlayableCompletedCallback", "OnPlayableClickedCallback", "OnPlayableNoFillCallback",
                    "OnPlayableErrorCallback");
  // Panels have five events: they report show instead of opened, and have neither closed nor
  // completed.
  SetPanelEvents(receiver, "OnPanelLoadedCallback", "OnPanelShowCallback", "OnPanelClickCallback",
                 "OnPanelNoFillCallback", "OnPanelErrorCallback");
  SetProductionAppIdRequest(receiver, std::string("RequestProductionAppId"));
  SetConversionModelUpdated(receiver, std::string("OnConversionModelUpdateCallback"));
}

void QuorAdsAndroid::Init() {
  // An exception from here reaches QuorAds::Init before it sets is_initialized, so the facade
  // stays uninitialised and Init can be called again.
  if (BC()) Static("init", *context);
}

// Defines one setter that passes its single value to the named Java method, or does nothing when
// the guard fails.
#define KILN_B_CALL(Op, method, Type) \
  void QuorAdsAndroid::Op(Type v) {  \
    if (B()) Static(method, v);       \
  }
// The type given must match the override's parameter. It is also the type Static forwards, so a
// bool setting travels as a bool and not as an int.
#define KILN_INT_CALL(Op, method) KILN_B_CALL(Op, method, int)
#define KILN_BOOL_CALL(Op, method) KILN_B_CALL(Op, method, bool)
#define KILN_TEXT_CALL(Op, method) KILN_B_CALL(Op, method, const std::string&)

// The Java name is plain text that the C++ compiler cannot check, so a misspelling shows up only
// when the call is made. AddFilter, RemoveFilter and SetTargetAdCampaign are held back by the
// facade until Init; the other settings it offers can arrive earlier.
KILN_BOOL_CALL(SetDebugMode, "setDebugMode")
KILN_INT_CALL(SetCacheIdleTimeout, "setCacheIdleTimeout")
KILN_INT_CALL(SetCacheFailedTimeout, "setCacheFailedTimeout")
KILN_INT_CALL(SetCacheHandleTimeout, "setCacheHandleTimeout")
KILN_INT_CALL(SetConnectionSpeedLimit, "setConnectionSpeedLimit")
KILN_INT_CALL(SetConnectionTimeout, "setConnectionTimeout")
KILN_INT_CALL(SetSpeedTestPacketSize, "setSpeedTestPacketSize")
KILN_TEXT_CALL(SetVastUrl, "setVastUrl")
KILN_TEXT_CALL(AddFilter, "addFilter")
KILN_TEXT_CALL(RemoveFilter, "removeFilter")
KILN_TEXT_CALL(SetTargetAdCampaign, "setTargetAdCampaign")
KILN_INT_CALL(SetCacheStaticLimit, "setCacheStaticLimit")
KILN_INT_CALL(SetCacheVideoLimit, "setCacheVideoLimit")
KILN_INT_CALL(SetCachePanelLimit, "setCachePanelLimit")
KILN_BOOL_CALL(SetAutoCacheStaticState, "setAutoCacheStaticState")
KILN_BOOL_CALL(SetAutoCacheVideoState, "setAutoCacheVideoState")
KILN_BOOL_CALL(SetAutoCachePanelState, "setAutoCachePanelState")
KILN_INT_CALL(InterstitialVideoDuration, "interstitialVideoDuration")
KILN_BOOL_CALL(SetCloseableVideo, "setCloseableVideo")
KILN_BOOL_CALL(SetCampaignCappingState, "setCampaignCappingState")
KILN_BOOL_CALL(SetCreativeCappingState, "setCreativeCappingState")
KILN_BOOL_CALL(SetGameCappingState, "setGameCappingState")
KILN_BOOL_CALL(SetCampaignInRowCappingState, "setCampaignInRowCappingState")
KILN_BOOL_CALL(SetCreativeInRowCappingState, "setCreativeInRowCappingState")
KILN_BOOL_CALL(SetGameInRowCappingState, "setGameInRowCappingState")
KILN_BOOL_CALL(SetCampaignMaxLoadsCappingState, "setCampaignMaxLoadsCappingState")
KILN_BOOL_CALL(SetCreativeMaxLoadsCappingState, "setCreativeMaxLoadsCappingState")
KILN_BOOL_CALL(SetGameMaxLoadsCappingState, "setGameMaxLoadsCappingState")
KILN_BOOL_CALL(SetCampaignsCappedByAdType, "setCampaignsCappedByAdType")
KILN_BOOL_CALL(SetCreativeCappedByAdType, "setCreativeCappedByAdType")
KILN_BOOL_CALL(SetGamesCappedByAdType, "setGamesCappedByAdType")
KILN_INT_CALL(SetCampaignsInRowLimit, "setCampaignsInRowLimit")
KILN_INT_CALL(SetCreativeInRowLimit, "setCreativeInRowLimit")
KILN_INT_CALL(SetGameInRowLimit, "setGameInRowLimit")
KILN_INT_CALL(SetCappingPerCampaign, "setCappingPerCampaign")
KILN_INT_CALL(SetCappingPerCreative, "setCappingPerCreative")
KILN_INT_CALL(SetCappingPerGame, "setCappingPerGame")
KILN_TEXT_CALL(SetInstallTrackingUrl, "setInstallTrackingUrl")
KILN_BOOL_CALL(SetAttributionEnabled, "setAttributionEnabled")
KILN_BOOL_CALL(SetIsCappingEnabled, "setIsCappingEnabled")
KILN_TEXT_CALL(SetProductionAppId, "setProductionAppId")
KILN_TEXT_CALL(SetPlatformName, "setPlatformName")

#undef KILN_B_CALL
#undef KILN_INT_CALL
#undef KILN_BOOL_CALL
#undef KILN_TEXT_CALL

void QuorAdsAndroid::SetSpeedTestPacketUrl(const std::string& url) {
  // Written out because its guard is BA(), where the macro uses B().
  if (BA()) Static("setSpeedTestPacketUrl", url);
}

void QuorAdsAndroid::InitSharedData(const std::string&) {}  // nothing to do on Android
void QuorAdsAndroid::TrackInstall() {}                       // the library tracks installs itself

std::vector<std::string> QuorAdsAndroid::GetFilters() {
  if (!B()) return {};
  // The answer is a Java object read through its length() and get(i) methods, not a native array.
  // With a length of 2 the loop fetches get(0) and get(1), keeping the library's order.
  AndroidJavaObject array = Static<AndroidJavaObject>("getFilters");
  std::vector<std::string> out;
  // Checked before length() is called on it; a null answer counts as no filters.
  if (array.isNull()) return out;
  const int n = array.Call<int32_t>("length");
  for (int i = 0; i < n; ++i) out.push_back(array.Call<std::string>("get", int32_t{i}));
  return out;
}

std::string QuorAdsAndroid::GetTargetAdCampaign() {
  if (!B()) return "";
  return Static<std::string>("getTargetAdCampaign");  // a null answer reads as ""
}

std::optional<ConversionModel> QuorAdsAndroid::GetConversionModel() {
  if (!B()) return std::nullopt;
  const std::string text = Static<std::string>("getConversionModelJson");
  // Whether the text holds a model is decided by FromJson, whose result is passed on unchanged.
  return ConversionModel::FromJson(text);
}

void QuorAdsAndroid::LoadInterstitial() {
  // Returning from here says nothing about an ad being ready. The outcome arrives later as one of
  // the messages registered through SetStaticEvents, such as loaded, no fill or error.
  if (BC()) Static("loadInterstitial", *context);
}
void QuorAdsAndroid::ShowInterstitial() {
  if (BC()) Static("showInterstitial", *context);
}
void QuorAdsAndroid::LoadInterstitialVideo() {
  // Outcomes of this pair use the names given to SetVideoInterstitialEvents, so they reach other
  // handler lists than the static interstitial's.
  if (BC()) Static("loadInterstitialVideo", *context);
}
void QuorAdsAndroid::ShowInterstitialVideo() {
  if (BC()) Static("showInterstitialVideo", *context);
}
void QuorAdsAndroid::LoadRewardedVideo() {
  if (BC()) Static("loadRewardedVideo", *context);
}
void QuorAdsAndroid::ShowRewardedVideo() {
  if (BC()) Static("showRewardedVideo", *context);
}
void QuorAdsAndroid::LoadPlayable() {
  if (BC()) Static("loadPlayable", *context);
}
void QuorAdsAndroid::ShowPlayable() {
  if (BC()) Static("showPlayable", *context);
}
void QuorAdsAndroid::LoadPanel() {
  // The panel calls pass the activity as well as the context, so both must be set, unlike the
  // loads and shows above.
  if (BAC()) Static("loadPanel", *activity, *context);
}
void QuorAdsAndroid::ShowPanel(bool animated, AdOffset offset) {
  if (!BAC()) return;
  // A new Java offset object is filled for each call: an offset of x 0 and y 50 sets those two
  // fields. The braces in int32_t{...} reject a narrowing conversion, so giving AdOffset a wider
  // or floating type fails to compile instead of cutting values.
  AndroidJavaObject o(kiln::android::AD_OFFSET_CLASS);
  o.Set("x", int32_t{offset.x});
  o.Set("y", int32_t{offset.y});
  Static("showPanel", *activity, *context, animated, o);
}
void QuorAdsAndroid::HidePanel(bool animated) {
  if (BAC()) Static("hidePanel", *activity, *context, animated);
}

void QuorAdsAndroid::Print(const std::string& tag, const std::string& message) {
  if (B()) Static("print", tag, message);
}

bool QuorAdsAndroid::GetIsCappingEnabled() {
  // Without the library to ask, capping is reported as on.
  if (!B()) return true;
  return Static<bool>("getIsCappingEnabled");
}

void QuorAdsAndroid::SetStaticEvents(const std::string& r, const std::string& a, const std::string& b,
                                     const std::string& c, const std::string& d, const std::string& e,
                                     const std::string& f) {
  // The names go on in the order received, so the call in InitNativeBridge fixes which event each
  // one serves.
  if (BA()) Static("setStaticEvents", r, a, b, c, d, e, f);
}
void QuorAdsAndroid::SetVideoInterstitialEvents(const std::string& r, const std::string& a, const std::string& b,
                                                const std::string& c, const std::string& d, const std::string& e,
                                                const std::string& f, const std::string& g) {
  // Takes one name more than the static group, for the completed event.
  if (BA()) Static("setVideoInterstitialEvents", r, a, b, c, d, e, f, g);
}
void QuorAdsAndroid::SetVideoEvents(const std::string& r, const std::string& a, const std::string& b,
                                    const std::string& c, const std::string& d, const std::string& e,
                                    const std::string& f, const std::string& g) {
  if (BA()) Static("setVideoEvents", r, a, b, c, d, e, f, g);
}
void QuorAdsAndroid::SetPlayableEvents(const std::string& r, const std::string& a, const std::string& b,
                                       const std::string& c, const std::string& d, const std::string& e,
                                       const std::string& f, const std::string& g) {
  if (BA()) Static("setPlayableEvents", r, a, b, c, d, e, f, g);
}
void QuorAdsAndroid::SetPanelEvents(const std::string& r, const std::string& a, const std::string& b,
                                    const std::string& c, const std::string& d, const std::string& e) {
  // The Java side expects exactly this count and order of names, so a new panel event needs a
  // change in the library too.
  if (BA()) Static("setPanelEvents", r, a, b, c, d, e);
}
void QuorAdsAndroid::SetProductionAppIdRequest(const std::string& r, const std::string& name) {
  if (BA()) Static("setProductionAppIdRequest", r, name);
}
void QuorAdsAndroid::SetConversionModelUpdated(const std::string& r, const std::string& name) {
  // The Java method is setConversionModelUpdate, without the final "d" of the C++ name.
  if (BA()) Static("setConversionModelUpdate", r, name);
}

// The library answers with messages on Android: callbacks are not used.
void QuorAdsAndroid::SetInterstitialEventCallbacks(EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                                   EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate) {}
void QuorAdsAndroid::SetInterstitialVideoEventCallbacks(EventCallbackDelegate, EventCallbackDelegate,
                                                        EventCallbackDelegate, EventCallbackDelegate,
                                                        EventCallbackDelegate, EventCallbackDelegate,
                                                        EventCallbackDelegate) {}
void QuorAdsAndroid::SetRewardedVideoEventCallbacks(EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                                    EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                                    EventCallbackDelegate) {}
void QuorAdsAndroid::SetPlayableEventCallbacks(EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                               EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                               EventCallbackDelegate) {}
void QuorAdsAndroid::SetPanelEventCallbacks(EventCallbackDelegate, EventCallbackDelegate, EventCallbackDelegate,
                                            EventCallbackDelegate, EventCallbackDelegate) {}
void QuorAdsAndroid::SetProductionAppIdRequest(EventCallbackDelegate) {}
// The overload QuorAds::setEventCallbacks reaches. It has to stay empty, because the two-string
// overload already has the library send this event as a message, and using both would raise it
// twice.
void QuorAdsAndroid::SetConversionModelUpdated(EventCallbackDelegate) {}

}  // namespace Quorvik::Ads
