/*
 * Ties the ad hub to the ad client facade in both directions. At start it pushes the
 * configuration, initializes the client and subscribes to its notifications. Afterwards the hub
 * asks for loads and shows by ad type, and OnEvent turns the answers into ad states, show results
 * and tracking events. A show is held together by shared state: ShowAd sets the service state,
 * Opened presets the completed flag, a completion notification may raise it, and Closed reports
 * it.
 */
#include "ads/quor_ads_wrapper.h"

#include "ads/ad_console_hook.h"
#include "ads/ad_data.h"
#include "ads/quor_ads.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "engine/platform/debug.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/resources.h"

namespace Quorvik::Ads {

namespace {
constexpr auto LOG_SERVICE = SDKDebug::ServiceName::QuorAds;

// Both video types draw on one cache in the client, so a show empties both and an error of either
// can end a show of the other.
bool IsVideoType(const std::string& type) { return type == AdData::TYPE_VIDEO || type == AdData::TYPE_INTERSTITIAL_VIDEO; }
}  // namespace

QuorAdsWrapper::QuorAdsWrapper() : AdService(SERVICE_QUORADS) { completed = false; }

// The handler lists belong to the facade and outlive this object, so every handler added by
// Subscribe is taken off again. An id for which the facade has no list is skipped.
QuorAdsWrapper::~QuorAdsWrapper() {
  for (const auto& [id, handle] : subscriptions_)
    if (QuorAds::Handlers* list = QuorAds::EventOf(id)) list->Remove(handle);
}

void QuorAdsWrapper::Log(const std::string& message) const { SDKDebug::Log(LOG_SERVICE, message); }

// The order matters: the bridge comes first because the settings go through it, and the settings
// and shared data are handed over before the client itself is initialized. An exception in any
// step leaves before the state becomes enabled.
void QuorAdsWrapper::Init() {
  SDKDebug::InitDebugService(LOG_SERVICE);
  QuorAds::InitNativeBridge();
  PushSettings();
  // Without a configured name the step is left out, and the client never receives an empty one.
  if (!shared_data_name.empty()) QuorAds::initSharedData(shared_data_name);
  QuorAds::Init();
  Subscribe();
  // Guarded by the first-run flag, so later starts of the game do not report another install.
  if (SavedData::first_run) QuorAds::TrackInstall();
  Log("QuorAds: Initialization sucessful");
  AddDebugConsoleTab(5);
  state = STATE_ENABLED;
}

// Copies the settings as they stand at this moment. A configuration that changes later has no
// effect on the client until this runs again.
void QuorAdsWrapper::PushSettings() {
  const AppConfigSettings& s = AppConfig::settings;
  // Test mode overrides the configuration: with test mode on and the setting false, the client
  // still gets true. Outside test mode the setting alone decides.
  QuorAds::SetDebugMode(SDKDebug::IsServiceInTestMode(LOG_SERVICE) ? true : s.quor_ads_debug_enabled);
  QuorAds::SetCacheIdleTimeout(s.quor_ads_cache_idle_timeout);
  QuorAds::SetCacheFailedTimeout(s.quor_ads_cache_failed_timeout);
  QuorAds::SetCacheHandleTimeout(s.quor_ads_cache_handle_timeout);
  QuorAds::SetConnectionSpeedLimit(s.quor_ads_connection_speed_limit);
  QuorAds::SetConnectionTimeout(s.quor_ads_connection_timeout);
  QuorAds::SetSpeedTestPacketUrl(s.quor_ads_speed_test_packet_url);
  QuorAds::SetSpeedTestPacketSize(s.quor_ads_speed_test_packet_size);
  QuorAds::SetVastUrl(s.quor_ads_vast_url);
  QuorAds::SetCacheStaticLimit(s.quor_ads_cache_static_limit);
  QuorAds::SetCacheVideoLimit(s.quor_ads_cache_video_limit);
  QuorAds::SetCachePanelLimit(s.quor_ads_cache_panel_limit);
  QuorAds::SetAutoCacheStaticState(s.quor_ads_auto_cache_static_enabled);
  QuorAds::SetAutoCacheVideoState(s.quor_ads_auto_cache_video_enabled);
  QuorAds::SetAutoCachePanelState(s.quor_ads_auto_cache_panel_enabled);
  QuorAds::SetInstallTrackingUrl(s.quor_ads_install_tracking_url);
  QuorAds::SetCloseableVideo(s.quor_ads_closable_video_enabled);
  QuorAds::InterstitialVideoDuration(s.quor_ads_video_interstitial_duration);
  QuorAds::SetAttributionEnabled(s.quor_ads_attribution_enabled);
  // From here come the capping switches. Each kind of cap has a switch and its limit travels
  // separately further down, so a new cap needs both lines.
  QuorAds::SetCampaignCappingState(s.quor_ads_capping_campaign_capping_enabled);
  QuorAds::SetCreativeCappingState(s.quor_ads_capping_creative_capping_enabled);
  QuorAds::SetGameCappingState(s.quor_ads_capping_game_capping_enabled);
  QuorAds::SetCampaignInRowCappingState(s.quor_ads_campaigns_in_a_row_capping_enabled);
  QuorAds::SetCreativeInRowCappingState(s.quor_ads_capping_creative_in_a_row_capping_enabled);
  QuorAds::SetGameInRowCappingState(s.quor_ads_capping_game_in_a_row_capping_enabled);
  QuorAds::SetCampaignMaxLoadsCappingState(s.quor_ads_capping_max_campaigns_per_session_capping_enabled);
  QuorAds::SetCreativeMaxLoadsCappingState(s.quor_ads_capping_max_creatives_per_session_capping_enabled);
  QuorAds::SetGameMaxLoadsCappingState(s.quor_ads_capping_max_game_per_session_capping_enabled);
  QuorAds::SetCampaignsCappedByAdType(s.quor_ads_capping_campaigns_capped_by_ad_type);
  QuorAds::SetCreativeCappedByAdType(s.quor_ads_capping_creatives_capped_by_ad_type);
  QuorAds::SetGamesCappedByAdType(s.quor_ads_capping_games_by_ad_type);
  // The limits are sent even when their switches are off, so the client holds a value for each in
  // either case.
  QuorAds::SetCampaignsInRowLimit(s.quor_ads_capping_limit_campaigns_in_a_row);
  QuorAds::SetCreativeInRowLimit(s.quor_ads_capping_limit_creatives_in_a_row);
  QuorAds::SetGameInRowLimit(s.quor_ads_capping_limit_games_in_row);
  QuorAds::SetCappingPerCampaign(s.quor_ads_capping_by_campaign_limit);
  QuorAds::SetCappingPerCreative(s.quor_ads_capping_by_creative_limit);
  QuorAds::SetCappingPerGame(s.quor_ads_capping_by_game_limit);
}

// Must run once for each object: a second call would add a second set of handlers, and each
// notification would then be handled and tracked twice. The object must already be owned by a
// shared_ptr, or the weak pointer is empty and the handlers do nothing.
void QuorAdsWrapper::Subscribe() {
  std::weak_ptr<AdService> weak = weak_from_this();
  for (const QuorAds::Receiver& r : QuorAds::Receivers()) {
    // The handler holds only a weak pointer, so the facade's lists do not keep the service alive.
    // Locking it keeps the object in existence until OnEvent returns. The static cast is sound
    // because the pointer was taken from this very object.
    int handle = r.event->Add([weak](const QuorAdsEvent& e) {
      if (auto self = std::static_pointer_cast<QuorAdsWrapper>(weak.lock())) self->OnEvent(e);
    });
    // The id is kept with the handle because the destructor needs both: one finds the list, the
    // other the entry in it.
    subscriptions_.emplace_back(r.id, handle);
  }
}

// True means that the request went out, not that an ad is there; that comes later as a LOADED,
// NOFILL or ERROR notification. A null ad, one that is not empty or an unknown type gives false
// without a call to the client.
bool QuorAdsWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences*) {
  if (!ad || ad->state != AdData::STATE_EMPTY) return false;
  try {
    const std::string& type = ad->type;
    if (type == AdData::TYPE_INTERSTITIAL) {
      Log("QuorAds: Load interstitial ad");
      // Marked before the client is called, here and in the other branches, so a notification that
      // arrives during the call is not overwritten by the loading mark.
      ad->SetStartedLoading();
      QuorAds::LoadInterstitial();
    } else if (type == AdData::TYPE_INTERSTITIAL_VIDEO) {
      Log("QuorAds: Load interstitial video ad");
      ad->SetStartedLoading();
      QuorAds::LoadInterstitialVideo();
    } else if (type == AdData::TYPE_VIDEO) {
      Log("QuorAds: Load video ad");
      ad->SetStartedLoading();
      QuorAds::LoadRewardedVideo();
    } else if (type == AdData::TYPE_PLAYABLE) {
      Log("QuorAds: Load playable ad");
      ad->SetStartedLoading();
      QuorAds::LoadPlayable();
    } else if (type == AdData::TYPE_PANEL) {
      Log("QuorAds: Load panel ad");
      ad->SetStartedLoading();
      QuorAds::LoadPanel();
    } else {
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // A failure in the client becomes a plain false for the hub, and the text goes to the engine's
    // log.
    kiln::Debug::Log(std::string("QuorAds LoadAd exception: ") + e.what());
    return false;
  }
}

// True means that a full-screen show was started and the hub should wait for its end. False covers
// a null ad, an unknown type, an exception and also a panel that was shown.
bool QuorAdsWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  if (!ad) return false;
  try {
    const std::string& type = ad->type;
    if (type == AdData::TYPE_INTERSTITIAL) {
      Log("QuorAds: Show interstitial ad");
      ad->SetEmpty();
      // Set before the client call, because OnError ignores errors while no show is in progress;
      // one raised during the call would otherwise be dropped.
      state = STATE_SHOWING_AD;
      QuorAds::ShowInterstitial();
    } else if (IsVideoType(type)) {
      const bool rewarded = type == AdData::TYPE_VIDEO;
      Log(rewarded ? "QuorAds: Show video ad" : "QuorAds: Show interstitial video ad");
      // The client keeps one video cache for both video types.
      SetAdEmpty("", AdData::TYPE_VIDEO);
      // Emptying only the type being shown would leave the other marked as ready although the
      // shared cache has been used.
      SetAdEmpty("", AdData::TYPE_INTERSTITIAL_VIDEO);
      state = STATE_SHOWING_AD;
      if (rewarded) QuorAds::ShowRewardedVideo();
      else QuorAds::ShowInterstitialVideo();
    } else if (type == AdData::TYPE_PLAYABLE) {
      Log("QuorAds: Show playable ad");
      SetAdEmpty("", AdData::TYPE_PLAYABLE);
      state = STATE_SHOWING_AD;
      QuorAds::ShowPlayable();
    } else if (type == AdData::TYPE_PANEL) {
      Log("QuorAds: Show panel ad");
      // Neither the ad's state nor the service state changes here, so a panel cannot be mistaken
      // for a full-screen show.
      QuorAds::ShowPanel(true);
      return false;  // a panel stays beside the game and does not hold the hub
    } else {
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::Log(std::string("QuorAds ShowAd exception: ") + e.what());
    return false;
  }
}

void QuorAdsWrapper::HidePanelAd(bool animated) {
  Log("QuorAds: Hide panel ad");
  QuorAds::HidePanel(animated);
}

// No known rate for the type means no impression data, and the show is then tracked without it.
std::optional<ImpressionData> QuorAdsWrapper::GetImpressionData(const std::string& type) const {
  double rate = 0;
  if (!TryGetImpressionRate(type, rate)) return std::nullopt;
  ImpressionData data;
  data.ad_platform = "QuorAds";
  data.ad_format = type;
  data.currency = "USD";
  // The rate is passed on unscaled: a rate of 0.012 is reported as 0.012 USD for the one
  // impression.
  data.value = rate;
  return data;
}

// The last argument says whether opening alone counts as completion: true for the static
// interstitial, which has no completion notification, false for videos and playables.
void QuorAdsWrapper::Opened(const std::string& kind, const std::string& type, bool completes) {
  Log("QuorAds: Event " + kind + " ad opened");
  const auto impression = GetImpressionData(type);
  AdStarted();
  // Overwrites what the previous show left behind. A video starts at false; if COMPLETED arrives,
  // Closed reports true, and if the player leaves early, it reports false.
  completed = completes;
  // The pointer leads into a local optional and is good only for the length of this call; null
  // stands for no data.
  TrackEvent(EVENT_SHOW, location_showing.get(), type, impression ? &*impression : nullptr);
}

// The result is whatever the flag holds now, so a completion notification has to arrive before the
// closing one to count.
void QuorAdsWrapper::Closed(const std::string& kind, const std::string& type) {
  Log("QuorAds: Event " + kind + " ad closed");
  AdCompleted(completed);
  TrackEvent(EVENT_FINISHED, location_showing.get(), type, nullptr);
}

void QuorAdsWrapper::OnError(const std::string& kind, const std::string& type, const std::string& message) {
  Log("QuorAds: Event " + kind + " ad error with message: " + message);
  // A search anywhere in the text, so "load TIMEOUT_ERROR 30" matches as well. The message has
  // been logged by then, and nothing else changes.
  if (message.find("TIMEOUT_ERROR") != std::string::npos) return;  // the hub's load time-out handles it
  // Only a show in progress of this kind ends (both video types count as one); an error of a
  // load beside it must not end another ad's show.
  if (state != STATE_SHOWING_AD || !ad_showing) return;
  // With an interstitial video on screen, a rewarded video error counts as the same kind and ends
  // the show; a playable error does not.
  const bool same = IsVideoType(type) ? IsVideoType(ad_showing->type) : ad_showing->type == type;
  // Reports failure whatever the completed flag says, and tracks no finished event, unlike Closed.
  if (same) AdCompleted(false);
}

// Each notification kind is tied to one ad type here. The message text is used only for errors of
// the full-screen kinds and for nothing else.
void QuorAdsWrapper::OnEvent(const QuorAdsEvent& e) {
  using E = QuorAdsEvent;
  const std::string I = AdData::TYPE_INTERSTITIAL, IV = AdData::TYPE_INTERSTITIAL_VIDEO, V = AdData::TYPE_VIDEO,
                    P = AdData::TYPE_PLAYABLE, PA = AdData::TYPE_PANEL;
  // For events without impression data; the two kinds of show tracking call TrackEvent directly
  // because they may carry it.
  auto track = [this](const std::string& event, const std::string& type) {
    TrackEvent(event, location_showing.get(), type, nullptr);
  };
  switch (e.id) {
    case E::INTERSTITIAL_LOADED: Log("QuorAds: Event interstitial ad loaded"); SetAdLoaded("", I); track(EVENT_LOADED, I); break;
    case E::INTERSTITIAL_OPENED: Opened("interstitial", I, true); break;
    case E::INTERSTITIAL_CLICKED: Log("QuorAds: Event interstitial ad clicked"); track(EVENT_CLICK, I); break;
    case E::INTERSTITIAL_CLOSED: Closed("interstitial", I); break;
    // Back to empty, the only state from which LoadAd accepts a new request.
    case E::INTERSTITIAL_NOFILL: Log("QuorAds: Event interstitial ad no fill"); SetAdEmpty("", I); break;
    case E::INTERSTITIAL_ERROR: OnError("interstitial", I, e.data); break;

    case E::INTERSTITIAL_VIDEO_LOADED:
      Log("QuorAds: Event interstitial video ad loaded");
      // One loaded video can serve either type, so both become ready, but the event is tracked
      // once, under the type the client named.
      SetAdLoaded("", V);
      SetAdLoaded("", IV);
      track(EVENT_LOADED, IV);
      break;
    case E::INTERSTITIAL_VIDEO_OPENED: Opened("interstitial video", IV, false); break;
    case E::INTERSTITIAL_VIDEO_CLOSED: Closed("interstitial video", IV); break;
    // Only raises the flag. The hub hears the result when the ad closes.
    case E::INTERSTITIAL_VIDEO_COMPLETED: Log("QuorAds: Event interstitial video ad completed"); completed = true; break;
    case E::INTERSTITIAL_VIDEO_CLICKED: Log("QuorAds: Event interstitial video ad clicked"); track(EVENT_CLICK, IV); break;
    case E::INTERSTITIAL_VIDEO_NOFILL: Log("QuorAds: Event interstitial video ad no fill"); SetAdEmpty("", IV); break;
    case E::INTERSTITIAL_VIDEO_ERROR: OnError("interstitial video", IV, e.data); break;

    case E::REWARDED_VIDEO_LOADED:
      Log("QuorAds: Event video ad loaded");
      // The mirror of the interstitial video case: both types become ready, and the tracking names
      // the rewarded type.
      SetAdLoaded("", V);
      SetAdLoaded("", IV);
      track(EVENT_LOADED, V);
      break;
    case E::REWARDED_VIDEO_OPENED: Opened("video", V, false); break;
    case E::REWARDED_VIDEO_CLOSED: Closed("video", V); break;
    case E::REWARDED_VIDEO_COMPLETED: Log("QuorAds: Event video ad completed"); completed = true; break;
    case E::REWARDED_VIDEO_CLICKED: Log("QuorAds: Event video ad clicked"); track(EVENT_CLICK, V); break;
    case E::REWARDED_VIDEO_NOFILL: Log("QuorAds: Event video ad no fill"); SetAdEmpty("", V); break;
    case E::REWARDED_VIDEO_ERROR: OnError("video", V, e.data); break;

    case E::PLAYABLE_LOADED: Log("QuorAds: Event playable ad loaded"); SetAdLoaded("", P); track(EVENT_LOADED, P); break;
    case E::PLAYABLE_OPENED: Opened("playable", P, false); break;
    case E::PLAYABLE_CLOSED: Closed("playable", P); break;
    // Playables follow the video pattern: opened with false, raised to true here, reported on
    // closing.
    case E::PLAYABLE_COMPLETED: Log("QuorAds: Event playable ad completed"); completed = true; break;
    case E::PLAYABLE_CLICKED: Log("QuorAds: Event playable ad clicked"); track(EVENT_CLICK, P); break;
    case E::PLAYABLE_NOFILL: Log("QuorAds: Event playable ad no fill"); SetAdEmpty("", P); break;
    case E::PLAYABLE_ERROR: OnError("playable", P, e.data); break;

    case E::PANEL_LOADED: Log("QuorAds: Event panel ad loaded"); SetAdLoaded("", PA); track(EVENT_LOADED, PA); break;
    // Does not go through Opened, so AdStarted is not called and the completed flag of a
    // full-screen show running beside the panel stays untouched. The braces are required, since
    // the later cases may not jump over the local variable's initialization.
    case E::PANEL_SHOW: {
      Log("QuorAds: Event panel ad show");
      const auto impression = GetImpressionData(PA);
      TrackEvent(EVENT_SHOW, location_showing.get(), PA, impression ? &*impression : nullptr);
      break;
    }
    case E::PANEL_CLICK: Log("QuorAds: Event panel ad click"); track(EVENT_CLICK, PA); break;
    case E::PANEL_NOFILL: Log("QuorAds: Event panel ad no fill"); SetAdEmpty("", PA); break;
    // Logged and no more: a panel never enters the showing state, so there is no show to end.
    case E::PANEL_ERROR: Log("QuorAds: Event panel ad error"); break;

    case E::CONVERSION_MODEL_UPDATE:
      Log("QuorAds: Conversion model updated");
      // The model is fetched only when someone listens, which spares the getter call otherwise,
      // and listeners never receive an empty model.
      if (!ConversionModelUpdatedEvent.Empty())
        if (auto model = QuorAds::GetConversionModel()) ConversionModelUpdatedEvent.Raise(*model);
      break;
    case E::PODUCTION_APP_ID_REQUEST: break;
  }
}

// The routine gets a weak pointer, so waiting for the console does not keep the service alive.
void QuorAdsWrapper::AddDebugConsoleTab(int attempts) {
  kiln::Scheduler::Start(nullptr, ConsoleTabRoutine(weak_from_this(), attempts));
}

// The arguments are taken by value and so live in the coroutine's own frame; references could
// dangle after the first wait.
kiln::Routine QuorAdsWrapper::ConsoleTabRoutine(std::weak_ptr<AdService> self, int attempts) {
  for (; attempts > 0; --attempts) {
    if (self.expired()) co_return;
    if (!AdConsoleHook::Current()->Exists()) {
      // Each wait uses up one attempt. With 5 attempts the console is looked for at about 0, 1, 2,
      // 3 and 4 seconds, and after a fifth wait the routine ends without a tab.
      co_await kiln::WaitForSecondsRealtime{1.0f};
      continue;
    }
    // The page loads over several frames, with one check per frame, so the game does not stall.
    auto request = kiln::Resources::LoadAsync(CONSOLE_TAB_RESOURCE);
    while (!request->isDone()) co_await kiln::NextFrame{};
    kiln::GameObject* page = request->asset();
    // Checked again because the service may have gone during the load; a page that was not found
    // also ends the routine, without another attempt.
    if (!page || self.expired()) co_return;
    // Removing the tab of this name first keeps a repeated start from leaving two of them.
    AdConsoleHook::Current()->RemoveTab(CONSOLE_TAB_NAME);
    AdConsoleHook::Current()->AddTab(CONSOLE_TAB_NAME, page);
    co_return;
  }
}

}  // namespace Quorvik::Ads
