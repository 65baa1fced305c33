/*
 * Stands between the game and a single native ad bridge, kept with its flags as class-wide state.
 * Outgoing calls fetch the bridge through quorAds(), which chooses one at first use. Notifications
 * come in by name through ReceiveMessage or by id through a bridge callback; both meet in Receive,
 * which raises the matching handler list. Awake has to set the instance before InitNativeBridge
 * runs, and on Android InitNativeBridge has to precede Init, which passes on the context stored
 * there.
 */
#include "ads/quor_ads.h"

#include "ads/ad_services.h"
#include "ads/quor_ads_android.h"
#include "ads/quor_ads_dummy.h"
#include "core/kit_service.h"
#include "engine/android/android_environment.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"

namespace Quorvik::Ads {

using E = QuorAdsEvent;

// Each row joins a message name, looked up by ReceiveMessage, to the id that EventOf looks up and
// the list to raise. The names must equal those QuorAdsAndroid::InitNativeBridge registers, or the
// message finds no row. The table is never freed, like the lists it points to, so it can still be
// searched while the process exits.
const std::vector<QuorAds::Receiver>& QuorAds::Receivers() {
  static const std::vector<Receiver>& table = *new std::vector<Receiver>{
      {"OnInterstitialLoadedCallback", E::INTERSTITIAL_LOADED, &OnInterstitialLoaded},
      {"OnInterstitialOpenedCallback", E::INTERSTITIAL_OPENED, &OnInterstitialOpened},
      {"OnInterstitialClickedCallback", E::INTERSTITIAL_CLICKED, &OnInterstitialClicked},
      {"OnInterstitialClosedCallback", E::INTERSTITIAL_CLOSED, &OnInterstitialClosed},
      {"OnInterstitialNoFillCallback", E::INTERSTITIAL_NOFILL, &OnInterstitialNoFill},
      {"OnInterstitialErrorCallback", E::INTERSTITIAL_ERROR, &OnInterstitialError},
      {"OnInterstitialVideoLoadedCallback", E::INTERSTITIAL_VIDEO_LOADED, &OnInterstitialVideoLoaded},
      {"OnInterstitialVideoOpenedCallback", E::INTERSTITIAL_VIDEO_OPENED, &OnInterstitialVideoOpened},
      {"OnInterstitialVideoClosedCallback", E::INTERSTITIAL_VIDEO_CLOSED, &OnInterstitialVideoClosed},
      {"OnInterstitialVideoCompletedCallback", E::INTERSTITIAL_VIDEO_COMPLETED, &OnInterstitialVideoCompleted},
      {"OnInterstitialVideoClickedCallback", E::INTERSTITIAL_VIDEO_CLICKED, &OnInterstitialVideoClicked},
      {"OnInterstitialVideoNoFillCallback", E::INTERSTITIAL_VIDEO_NOFILL, &OnInterstitialVideoNoFill},
      {"OnInterstitialVideoErrorCallback", E::INTERSTITIAL_VIDEO_ERROR, &OnInterstitialVideoError},
      {"OnRewardedVideoLoadedCallback", E::REWARDED_VIDEO_LOADED, &OnRewardedVideoLoaded},
      {"OnRewardedVideoOpenedCallback", E::REWARDED_VIDEO_OPENED, &OnRewardedVideoOpened},
      {"OnRewardedVideoClosedCallback", E::REWARDED_VIDEO_CLOSED, &OnRewardedVideoClosed},
      {"OnRewardedVideoCompletedCallback", E::REWARDED_VIDEO_COMPLETED, &OnRewardedVideoCompleted},
      {"OnRewardedVideoClickedCallback", E::REWARDED_VIDEO_CLICKED, &OnRewardedVideoClicked},
      {"OnRewardedVideoNoFillCallback", E::REWARDED_VIDEO_NOFILL, &OnRewardedVideoNoFill},
      {"OnRewardedVideoErrorCallback", E::REWARDED_VIDEO_ERROR, &OnRewardedVideoError},
      {"OnPlayableLoadedCallback", E::PLAYABLE_LOADED, &OnPlayableLoaded},
      {"OnPlayableOpenedCallback", E::PLAYABLE_OPENED, &OnPlayableOpened},
      {"OnPlayableClosedCallback", E::PLAYABLE_CLOSED, &OnPlayableClosed},
      {"OnPlayableCompletedCallback", E::PLAYABLE_COMPLETED, &OnPlayableCompleted},
      {"OnPlayableClickedCallback", E::PLAYABLE_CLICKED, &OnPlayableClicked},
      {"OnPlayableNoFillCallback", E::PLAYABLE_NOFILL, &OnPlayableNoFill},
      {"OnPlayableErrorCallback", E::PLAYABLE_ERROR, &OnPlayableError},
      {"OnPanelLoadedCallback", E::PANEL_LOADED, &OnPanelLoaded},
      {"OnPanelShowCallback", E::PANEL_SHOW, &OnPanelShow},
      {"OnPanelClickCallback", E::PANEL_CLICK, &OnPanelClick},
      {"OnPanelNoFillCallback", E::PANEL_NOFILL, &OnPanelNoFill},
      {"OnPanelErrorCallback", E::PANEL_ERROR, &OnPanelError},
      {"OnConversionModelUpdateCallback", E::CONVERSION_MODEL_UPDATE, &OnConversionModelUpdate},
  };
  return table;
}

QuorAds::Handlers* QuorAds::EventOf(E::eventId id) {
  for (const Receiver& r : Receivers())
    if (r.id == id) return r.event;
  return nullptr;
}

InterfaceNativeBridge* QuorAds::quorAds() {
  // A flag rather than a null test: after InitNativeBridge drops the bridge, or a test sets
  // nullptr, the pointer must stay null instead of being filled with a new platform bridge.
  if (!bridge_made_) {
    bridge_made_ = true;
    if (kiln::android::AndroidEnvironment::present()) bridge_ = std::make_unique<QuorAdsAndroid>();
    else bridge_ = std::make_unique<QuorAdsDummy>();
  }
  return bridge_.get();
}

void QuorAds::Awake() {
  if (!instance_) {
    instance_.reset(this);
    kiln::DontDestroyOnLoad(gameObject());
  } else if (instance_->gameObject() != gameObject()) {
    // A later facade on another object removes that whole object. One on the same object is left
    // alone, because destroying the object would take the instance with it.
    kiln::Destroy(gameObject());
  }
}

bool QuorAds::ReceiveMessage(const std::string& method, const std::string& text) {
  for (const Receiver& r : Receivers())
    if (method == r.name) {
      Receive(r.id, text);
      // True means the name is known, even if nobody listens: "OnPanelShowCallback" with an empty
      // OnPanelShow list still gives true.
      return true;
    }
  return false;
}

void QuorAds::Receive(E::eventId id, const std::string& message) {
  Handlers* event = EventOf(id);
  if (!event || event->Empty()) return;  // no handler: the message is dropped
  event->Raise(parseEvent(id, message));
}

void QuorAds::InitNativeBridge() {
  InterfaceNativeBridge* bridge = quorAds();
  if (!bridge) return;
  if (!instance_) {
    // The receiver name is the facade object's name; without one no message could arrive.
    kiln::Debug::LogError("QuorAds::InitNativeBridge: no QuorAds object in the scene; the ad client stays off");
    // bridge_made_ stays true, so quorAds() returns nullptr from now on. Init then does nothing,
    // and operations already waiting for it stay pending.
    bridge_.reset();
    return;
  }
  // The object's name lets the library address its messages. The callbacks set next are the second
  // route into Receive; QuorAdsAndroid ignores them, since a bridge using both routes would raise
  // each event twice.
  bridge->InitNativeBridge(instance_->gameObject()->name);
  setEventCallbacks();
}

void QuorAds::setEventCallbacks() {
  InterfaceNativeBridge* b = quorAds();
  if (!b) return;
  // The id is captured by value, so the delegate stays valid after this method returns.
  auto cb = [](E::eventId id) { return EventCallbackDelegate([id](const std::string& m) { Receive(id, m); }); };
  // The delegates share one type, so a swapped pair compiles but raises the wrong event. Note the
  // order: here clicked comes before closed, while the video and playable groups take closed,
  // completed, clicked.
  b->SetInterstitialEventCallbacks(cb(E::INTERSTITIAL_LOADED), cb(E::INTERSTITIAL_OPENED), cb(E::INTERSTITIAL_CLICKED),
                                   cb(E::INTERSTITIAL_CLOSED), cb(E::INTERSTITIAL_NOFILL), cb(E::INTERSTITIAL_ERROR));
  b->SetInterstitialVideoEventCallbacks(cb(E::INTERSTITIAL_VIDEO_LOADED), cb(E::INTERSTITIAL_VIDEO_OPENED),
                                        cb(E::INTERSTITIAL_VIDEO_CLOSED), cb(E::INTERSTITIAL_VIDEO_COMPLETED),
                                        cb(E::INTERSTITIAL_VIDEO_CLICKED), cb(E::INTERSTITIAL_VIDEO_NOFILL),
                                        cb(E::INTERSTITIAL_VIDEO_ERROR));
  b->SetRewardedVideoEventCallbacks(cb(E::REWARDED_VIDEO_LOADED), cb(E::REWARDED_VIDEO_OPENED),
                                    cb(E::REWARDED_VIDEO_CLOSED), cb(E::REWARDED_VIDEO_COMPLETED),
                                    cb(E::REWARDED_VIDEO_CLICKED), cb(E::REWARDED_VIDEO_NOFILL),
                                    cb(E::REWARDED_VIDEO_ERROR));
  b->SetPlayableEventCallbacks(cb(E::PLAYABLE_LOADED), cb(E::PLAYABLE_OPENED), cb(E::PLAYABLE_CLOSED),
                               cb(E::PLAYABLE_COMPLETED), cb(E::PLAYABLE_CLICKED), cb(E::PLAYABLE_NOFILL),
                               cb(E::PLAYABLE_ERROR));
  b->SetPanelEventCallbacks(cb(E::PANEL_LOADED), cb(E::PANEL_SHOW), cb(E::PANEL_CLICK), cb(E::PANEL_NOFILL),
                            cb(E::PANEL_ERROR));
  b->SetConversionModelUpdated(cb(E::CONVERSION_MODEL_UPDATE));
}

void QuorAds::Init() {
  InterfaceNativeBridge* b = quorAds();
  if (is_initialized || !b) return;
  // If this throws, the flag stays false and the completion stays open, so a later Init can try
  // again and still release the waiting operations.
  b->Init();
  // Set before Complete, so an operation released by the completion already finds the client
  // initialised.
  is_initialized = true;
  initialization_completion->Complete(true);
}

void QuorAds::WhenInitialized(const char* what, std::function<void()> op) {
  // The lambda keeps the pointer `what`, not a copy of its text, and may run much later. Pass a
  // string literal or other text that lives as long as the wait.
  initialization_completion->Then([what, op = std::move(op)](const kiln::Pending<bool>&) {
    try {
      op();
    } catch (const std::exception& e) {
      kiln::Debug::LogError(std::string("QuorAds.") + what + ": unhandled error: " + e.what());
    }
  });
}

void QuorAds::AddFilter(const std::string& filter) {
  if (!quorAds()) return;
  // The filter is copied because the wait can outlast the caller's string. The bridge is fetched
  // again inside, since it may have been replaced or dropped in the meantime.
  WhenInitialized("AddFilter", [filter] {
    if (auto* b = quorAds()) b->AddFilter(filter);
  });
}

void QuorAds::RemoveFilter(const std::string& filter) {
  if (!quorAds()) return;
  WhenInitialized("RemoveFilter", [filter] {
    if (auto* b = quorAds()) b->RemoveFilter(filter);
  });
}

void QuorAds::SetTargetAdCampaign(const std::string& campaign_id) {
  if (!quorAds()) return;
  WhenInitialized("SetTargetAdCampaign", [campaign_id] {
    if (auto* b = quorAds()) b->SetTargetAdCampaign(campaign_id);
  });
}

std::shared_ptr<kiln::Pending<std::vector<std::string>>> QuorAds::GetFilters() {
  using P = kiln::Pending<std::vector<std::string>>;
  if (!quorAds()) return P::FromResult({});
  // A separate Pending carries the list, as the shared completion holds just a bool. An exception
  // from the bridge goes to this result, so the caller sees the failure instead of waiting on.
  auto result = P::Make();
  initialization_completion->Then([result](const kiln::Pending<bool>&) {
    try {
      auto* b = quorAds();
      result->Complete(b ? b->GetFilters() : std::vector<std::string>{});
    } catch (...) {
      result->Fail(std::current_exception());
    }
  });
  return result;
}

std::shared_ptr<kiln::Pending<std::string>> QuorAds::GetTargetAdCampaign() {
  using P = kiln::Pending<std::string>;
  if (!quorAds()) return P::FromResult("");
  // Same scheme as GetFilters: wait for Init, ask the bridge, then complete or fail this caller's
  // own result.
  auto result = P::Make();
  initialization_completion->Then([result](const kiln::Pending<bool>&) {
    try {
      auto* b = quorAds();
      result->Complete(b ? b->GetTargetAdCampaign() : std::string());
    } catch (...) {
      result->Fail(std::current_exception());
    }
  });
  return result;
}

std::optional<ConversionModel> QuorAds::GetConversionModel() {
  // Asks at once, without waiting for Init, so what an early call gets depends on the bridge.
  auto* b = quorAds();
  return b ? b->GetConversionModel() : std::nullopt;
}

// Forwarded on every call.
#define QUOR_AT_ONCE(Op, Type)        \
  void QuorAds::Op(Type v) {          \
    if (auto* b = quorAds()) b->Op(v); \
  }
// Forwarded only once the client is initialised; dropped before.
#define QUOR_AFTER_INIT(Op)                              \
  void QuorAds::Op() {                                   \
    if (!is_initialized) return;                          \
    if (auto* b = quorAds()) b->Op();                     \
  }

// These have no is_initialized check, so they can configure the client before Init. Nothing is
// queued: a value set while there is no bridge is not sent later.
QUOR_AT_ONCE(SetDebugMode, bool)
QUOR_AT_ONCE(SetCacheIdleTimeout, int)
QUOR_AT_ONCE(SetCacheFailedTimeout, int)
QUOR_AT_ONCE(SetCacheHandleTimeout, int)
QUOR_AT_ONCE(SetConnectionSpeedLimit, int)
QUOR_AT_ONCE(SetConnectionTimeout, int)
QUOR_AT_ONCE(SetSpeedTestPacketUrl, const std::string&)
QUOR_AT_ONCE(SetSpeedTestPacketSize, int)
QUOR_AT_ONCE(SetVastUrl, const std::string&)
QUOR_AT_ONCE(SetCacheStaticLimit, int)
QUOR_AT_ONCE(SetCacheVideoLimit, int)
QUOR_AT_ONCE(SetCachePanelLimit, int)
QUOR_AT_ONCE(SetAutoCacheStaticState, bool)
QUOR_AT_ONCE(SetAutoCacheVideoState, bool)
QUOR_AT_ONCE(SetAutoCachePanelState, bool)
QUOR_AT_ONCE(InterstitialVideoDuration, int)
QUOR_AT_ONCE(SetCloseableVideo, bool)
QUOR_AT_ONCE(SetCampaignCappingState, bool)
QUOR_AT_ONCE(SetCreativeCappingState, bool)
QUOR_AT_ONCE(SetGameCappingState, bool)
QUOR_AT_ONCE(SetCampaignInRowCappingState, bool)
QUOR_AT_ONCE(SetCreativeInRowCappingState, bool)
QUOR_AT_ONCE(SetGameInRowCappingState, bool)
QUOR_AT_ONCE(SetCampaignMaxLoadsCappingState, bool)
QUOR_AT_ONCE(SetCreativeMaxLoadsCappingState, bool)
QUOR_AT_ONCE(SetGameMaxLoadsCappingState, bool)
QUOR_AT_ONCE(SetCampaignsCappedByAdType, bool)
QUOR_AT_ONCE(SetCreativeCappedByAdType, bool)
QUOR_AT_ONCE(SetGamesCappedByAdType, bool)
QUOR_AT_ONCE(SetCampaignsInRowLimit, int)
QUOR_AT_ONCE(SetCreativeInRowLimit, int)
QUOR_AT_ONCE(SetGameInRowLimit, int)
QUOR_AT_ONCE(SetCappingPerCampaign, int)
QUOR_AT_ONCE(SetCappingPerCreative, int)
QUOR_AT_ONCE(SetCappingPerGame, int)
QUOR_AT_ONCE(SetInstallTrackingUrl, const std::string&)
QUOR_AT_ONCE(SetAttributionEnabled, bool)

QUOR_AFTER_INIT(LoadInterstitial)
QUOR_AFTER_INIT(ShowInterstitial)
QUOR_AFTER_INIT(LoadInterstitialVideo)
QUOR_AFTER_INIT(ShowInterstitialVideo)
QUOR_AFTER_INIT(LoadRewardedVideo)
QUOR_AFTER_INIT(ShowRewardedVideo)
QUOR_AFTER_INIT(LoadPlayable)
QUOR_AFTER_INIT(ShowPlayable)
QUOR_AFTER_INIT(LoadPanel)

#undef QUOR_AT_ONCE
#undef QUOR_AFTER_INIT

void QuorAds::initSharedData(const std::string& suite_name) {
  // Written out because the macro uses one name for both sides, and the bridge spells this one
  // InitSharedData.
  if (auto* b = quorAds()) b->InitSharedData(suite_name);
}
void QuorAds::ShowPanel(bool animated) {
  if (!is_initialized) return;
  // The offset is read at each call, so a change to AdServices::panel_offset takes effect at the
  // next ShowPanel.
  if (auto* b = quorAds()) b->ShowPanel(animated, AdServices::panel_offset);
}
void QuorAds::HidePanel(bool animated) {
  if (!is_initialized) return;
  if (auto* b = quorAds()) b->HidePanel(animated);
}
void QuorAds::Print(const std::string& tag, const std::string& message) {
  if (auto* b = quorAds()) b->Print(tag, message);
}
void QuorAds::TrackInstall() {
  if (auto* b = quorAds()) b->TrackInstall();
}

void QuorAds::SetBridgeForTests(std::unique_ptr<InterfaceNativeBridge> bridge) {
  bridge_ = std::move(bridge);
  // Keeps quorAds() from making a platform bridge over the given one, even when that is nullptr.
  bridge_made_ = true;
}

void QuorAds::ResetForTests() {
  bridge_.reset();
  bridge_made_ = false;
  instance_.reset();
  is_initialized = false;
  // The completion is one-shot, so a new process start needs a new one. Operations waiting on the
  // old one are not carried over.
  initialization_completion = kiln::Pending<bool>::Make();
  // The lists are emptied, not replaced, because the table and the class's references are bound to
  // these same objects.
  for (const Receiver& r : Receivers()) r.event->Clear();
}

}  // namespace Quorvik::Ads

KILN_REGISTER(Quorvik::Ads::QuorAds)
QUORVIK_KIT_SERVICE(QuorAds, {.name = "QuorAds", .order = 400, .reset = [] { Quorvik::Ads::QuorAds::ResetForTests(); }})
