/*
 * Runs interstitials, rewarded videos and banners through a mediation SDK and reports their
 * impressions. Init passes privacy flags and the user segment before starting the SDK, then
 * Subscribe registers the callbacks that drive ad states and tracking. Two results can come late
 * and are settled in Update: the impression data of a show, for which StepTrackAdShow has a timed
 * fallback, and the reward of a closed video, for which Update waits a limited number of rounds.
 * ShowAd resets the flags that both of these waits depend on, so it must do so before each
 * full-screen show.
 */
#include "ads/mediation_wrapper.h"

#include <cmath>
#include <exception>

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {

using kiln::MediationEvent;
using kiln::MediationEventData;

namespace {
constexpr auto LOG_SERVICE = SDKDebug::ServiceName::MediationNetwork;

// Child-protection metadata of the adapter networks the mediation SDK documents.
constexpr const char* ADAPTER_A_CHILD_DIRECTED = "AdapterA_TagForChildDirectedTreatment";
constexpr const char* ADAPTER_A_UNDER_AGE = "AdapterA_TagForUnderAgeOfConsent";
constexpr const char* ADAPTER_A_MAX_RATING = "AdapterA_MaxAdContentRating";
constexpr const char* ADAPTER_B_CHILD_PROTECTION = "AdapterB_ChildProtection";
constexpr const char* FURTHER_ADAPTER_FLAGS[] = {"AdapterC_ChildDirected",   "AdapterD_AgeRestrictedUser",
                                                 "AdapterE_IsChildDirected", "AdapterF_CoppaApplies",
                                                 "AdapterG_ChildDirected",   "AdapterH_AgeRestricted"};

const char* TrueFalse(bool b) { return b ? "true" : "false"; }
}  // namespace

MediationWrapper::MediationWrapper() : AdService(SERVICE_MEDIATION) { completed = false; }

void MediationWrapper::Log(const std::string& message) const { SDKDebug::Log(LOG_SERVICE, std::string(LOG_LABEL) + ": " + message); }

// The key is chosen by the age flag at the moment of this call; a later change of the flag does
// not alter it.
void MediationWrapper::SetData(const AppConfigAdNetwork& record) {
  AdService::SetData(record);
  APP_KEY = AdServices::age_over_kids_protection_limit ? record.settings.key1_no_comp : record.settings.key1;
}

void MediationWrapper::OnApplicationPause(bool paused) {
  if (sdk_) sdk_->OnApplicationPause(paused);
}

void MediationWrapper::Init() {
  SDKDebug::InitDebugService(LOG_SERVICE);
  if (APP_KEY.empty()) {
    Log("no app key, the network stays off");
    return;
  }
  sdk_ = kiln::MediationSdk::Current();
  const bool older = AdServices::age_over_kids_protection_limit;
  // Consent counts only above the age limit. For a younger user with stored consent of true this
  // is still false, so the SDK gets consent false, child directed true and device id opt-out true.
  const bool consent = older && AdServices::consent_to_collect_data;
  sdk_->SetConsent(consent);
  sdk_->SetMetaData("do_not_sell", "true");
  sdk_->SetMetaData("is_child_directed", TrueFalse(!older));
  sdk_->SetMetaData("is_deviceid_optout", TrueFalse(!consent));
  sdk_->SetMetaData(ADAPTER_A_CHILD_DIRECTED, TrueFalse(!older));
  sdk_->SetMetaData(ADAPTER_A_UNDER_AGE, TrueFalse(!older));
  // The rating cap is sent only for younger users; for others the key is not set at all.
  if (!older) sdk_->SetMetaData(ADAPTER_A_MAX_RATING, "MAX_AD_CONTENT_RATING_G");
  // This adapter takes "0" or "1", unlike the other flags, which take "true" or "false".
  sdk_->SetMetaData(ADAPTER_B_CHILD_PROTECTION, older ? "0" : "1");
  for (const char* key : FURTHER_ADAPTER_FLAGS) sdk_->SetMetaData(key, TrueFalse(!older));
  Log(std::string("privacy set, consent ") + TrueFalse(consent) + ", child " + TrueFalse(!older));

  // Registered before the SDK is initialised, along with the segment itself, so an early answer
  // about the segment is still logged. The other callbacks follow after Init.
  sdk_->Subscribe(MediationEvent::SEGMENT_RECEIVED, [this](const MediationEventData& e) { Log("segment received: " + e.segment); });
  UpdateUserSegment();
  sdk_->Init(APP_KEY);
  Subscribe();
  sdk_->ValidateIntegration();
  Log("started");
  state = STATE_ENABLED;
}

// Uses sdk_ without a check, so it may be called only once Init has obtained the SDK.
void MediationWrapper::UpdateUserSegment() {
  kiln::MediationSegment segment;
  segment.user_creation_date = static_cast<long long>(std::floor(SavedData::first_launch_timestamp));
  segment.custom["newUser"] = SavedData::first_run ? "1" : "0";
  // The boundary lies between 3 and 4: a session_num of 3 sends "1", and 4 sends "0".
  segment.custom["under3SessionsUser"] = SavedData::session_num < 4 ? "1" : "0";
  sdk_->SetSegment(segment);
}

void MediationWrapper::InitImpression(ImpressionData& record, const kiln::MediationImpression& data) {
  record.impression_id = data.auction_id;
  record.ad_placement = data.placement;
  record.ad_platform = PLATFORM_LABEL;
  record.ad_source = data.ad_network;
  record.ad_unit_id = data.instance_id;
  record.ad_unit_name = data.instance_name;
  record.ad_format = data.ad_unit;
  record.currency = "USD";
  // Missing revenue becomes 0, so a value of 0 does not tell unknown revenue from none.
  record.value = data.revenue.value_or(0.0);
}

void MediationWrapper::Subscribe() {
  const std::string I = AdData::TYPE_INTERSTITIAL, V = AdData::TYPE_VIDEO, B = AdData::TYPE_BANNER;
  auto on = [this](MediationEvent e, std::function<void(const MediationEventData&)> f) { sdk_->Subscribe(e, std::move(f)); };
  // The location is read when the event fires, not when the callback is registered, so each event
  // is credited to the location showing at that time.
  auto track = [this](const std::string& event, const std::string& type, const ImpressionData* imp) {
    TrackEvent(event, location_showing.get(), type, imp);
  };
  auto load_ok = [this, track](const std::string& type) {
    Log(type + " ready");
    SetAdLoaded("", type);
    track(EVENT_LOADED, type, nullptr);
  };
  on(MediationEvent::INTERSTITIAL_READY, [load_ok, I](auto&) { load_ok(I); });
  on(MediationEvent::INTERSTITIAL_OPENED, [this, I](auto&) {
    Log("interstitial opened");
    TrackAdShow(I);
  });
  on(MediationEvent::INTERSTITIAL_CLICKED, [this, track, I](auto&) {
    Log("interstitial clicked");
    track(EVENT_CLICK, I, &current_impression_data);
  });
  on(MediationEvent::INTERSTITIAL_CLOSED, [this, track, I, V](auto&) {
    Log("interstitial closed");
    // An interstitial has no reward to wait for, so it completes with true right here, unlike a
    // video, which Update completes.
    AdCompleted(true);
    state = STATE_ENABLED;
    track(EVENT_FINISHED, I, &current_impression_data);
    SetAdEmpty("", I);
    // Uses the moment an ad closes to check the other kind: a video still marked loaded that the
    // SDK no longer has is emptied, so LoadAd can request it again.
    if (!sdk_->IsRewardedVideoAvailable() && GetAdState("", V) == AdData::STATE_LOADED) SetAdEmpty("", V);
  });
  on(MediationEvent::INTERSTITIAL_SHOW_FAILED, [this, I](const MediationEventData& e) {
    Log("interstitial show failed: " + e.reason);
    SetAdFailedToLoad("", I);
    AdCompleted(false);
  });
  on(MediationEvent::INTERSTITIAL_LOAD_FAILED, [this, I](const MediationEventData& e) {
    Log("interstitial load failed: " + e.reason);
    SetAdFailedToLoad("", I);
  });
  on(MediationEvent::INTERSTITIAL_SHOW_SUCCEEDED, [this](auto&) { Log("interstitial show succeeded"); });
  on(MediationEvent::REWARDED_VIDEO_READY, [load_ok, V](auto&) { load_ok(V); });
  on(MediationEvent::REWARDED_VIDEO_AVAILABLE, [load_ok, V](auto&) { load_ok(V); });
  on(MediationEvent::REWARDED_VIDEO_OPENED, [this, V](auto&) {
    Log("rewarded video opened");
    TrackAdShow(V);
  });
  on(MediationEvent::REWARDED_VIDEO_CLICKED, [this, track, V](auto&) {
    Log("rewarded video clicked");
    track(EVENT_CLICK, V, &current_impression_data);
  });
  on(MediationEvent::REWARDED_VIDEO_REWARDED, [this](auto&) {
    Log("rewarded video rewarded");
    // Only recorded here. Update reads it after the closing event, so the reward may arrive before
    // or after that event.
    completed = true;
  });
  // Does not complete the ad yet, because the reward event may still be on its way. It starts the
  // wait that Update ends, either on the reward or when the rounds run out.
  on(MediationEvent::REWARDED_VIDEO_CLOSED, [this, I](auto&) {
    Log("rewarded video closed");
    iteration_count = 0;
    wait_for_reward = true;
    if (!sdk_->IsInterstitialReady() && GetAdState("", I) == AdData::STATE_LOADED) SetAdEmpty("", I);
  });
  on(MediationEvent::REWARDED_VIDEO_SHOW_FAILED, [this, V](const MediationEventData& e) {
    Log("rewarded video show failed: " + e.reason);
    SetAdFailedToLoad("", V);
    AdCompleted(false);
  });
  on(MediationEvent::REWARDED_VIDEO_LOAD_FAILED, [this, V](const MediationEventData& e) {
    Log("rewarded video load failed: " + e.reason);
    SetAdFailedToLoad("", V);
  });
  // The ad state is left as it is. A video marked loaded is emptied later, by ShowAd when it finds
  // none available or when an interstitial closes.
  on(MediationEvent::REWARDED_VIDEO_UNAVAILABLE, [this](auto&) { Log("rewarded video unavailable"); });
  on(MediationEvent::BANNER_LOADED, [this, B](auto&) {
    Log("banner loaded");
    SetAdLoaded("", B);
  });
  on(MediationEvent::BANNER_LOAD_FAILED, [this, B](const MediationEventData& e) {
    Log("banner load failed: " + e.reason);
    SetAdFailedToLoad("", B);
  });
  on(MediationEvent::BANNER_CLICKED, [this, track, B](auto&) {
    Log("banner clicked");
    track(EVENT_CLICK, B, &current_impression_data);
  });
  on(MediationEvent::BANNER_SCREEN_PRESENTED, [this](auto&) { Log("banner screen presented"); });
  on(MediationEvent::BANNER_SCREEN_DISMISSED, [this](auto&) { Log("banner screen dismissed"); });
  on(MediationEvent::BANNER_LEFT_APPLICATION, [this](auto&) { Log("banner left application"); });
  on(MediationEvent::IMPRESSION_DATA_READY, [this, track, B](const MediationEventData& e) {
    Log("impression data ready: " + e.impression.ad_unit);
    // Tells StepTrackAdShow that the show is tracked here with its data, so the fallback does not
    // track it a second time.
    impression_success_event_called = true;
    InitImpression(current_impression_data, e.impression);
    // A banner impression is a banner show, not one of the last full-screen type.
    const std::string type = e.impression.ad_unit == B ? B : last_shown_ad_type;
    track(EVENT_SHOW, type, &current_impression_data);
  });
}

bool MediationWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) {
  if (!ad || ad->state != AdData::STATE_EMPTY || !sdk_) return false;
  try {
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      // The SDK may already hold an ad that this object does not know of. It is then marked loaded
      // at once, with no request.
      if (sdk_->IsInterstitialReady()) {
        ad->SetLoaded();
      } else {
        Log("load interstitial");
        sdk_->LoadInterstitial();
        ad->SetStartedLoading();
      }
    } else if (ad->type == AdData::TYPE_VIDEO) {
      if (sdk_->IsRewardedVideoAvailable()) {
        ad->SetLoaded();
      } else {
        Log("load rewarded video");
        sdk_->LoadRewardedVideo();
        ad->SetStartedLoading();
      }
    } else if (ad->type == AdData::TYPE_BANNER && preferences) {
      kiln::MediationBannerPosition position;
      switch (preferences->banner_position) {
        case AdPreferences::BannerPosition::TOP: position = kiln::MediationBannerPosition::TOP; break;
        case AdPreferences::BannerPosition::BOTTOM: position = kiln::MediationBannerPosition::BOTTOM; break;
        default: return false;
      }
      kiln::MediationBannerSize size;
      switch (preferences->banner_size) {
        case AdPreferences::BannerSize::SMALL: size = kiln::MediationBannerSize::BANNER; break;
        case AdPreferences::BannerSize::LARGE: size = kiln::MediationBannerSize::LARGE; break;
        case AdPreferences::BannerSize::SMART: size = kiln::MediationBannerSize::SMART; break;
        default: ad->SetFailedToLoad(); return false;
      }
      Log("load banner");
      sdk_->LoadBanner(size, position);
      // Hidden straight after the request, since a banner comes on screen through DisplayBanner in
      // ShowAd.
      sdk_->HideBanner();
      ad->SetStartedLoading();
    } else {
      ad->SetFailedToLoad();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("MediationWrapper.LoadAd: ") + e.what());
    return false;
  }
}

bool MediationWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  if (!ad || !sdk_) return false;
  const auto location = ad->location();
  // The placement name is the keyword of the ad's location, or empty when the ad has no location
  // or the location has no keyword.
  const std::string placement = location && location->keyword ? location->keyword->keyword() : "";
  try {
    if (ad->type == AdData::TYPE_INTERSTITIAL || ad->type == AdData::TYPE_VIDEO) {
      const bool video = ad->type == AdData::TYPE_VIDEO;
      if (!(video ? sdk_->IsRewardedVideoAvailable() : sdk_->IsInterstitialReady())) {
        Log(ad->type + " not ready at show");
        ad->SetEmpty();
        return false;
      }
      // Must be cleared before the show: a value left from the previous ad would make
      // StepTrackAdShow drop the fallback for this one.
      impression_success_event_called = false;
      // Impression data for anything but a banner is tracked under this type, so it has to be set
      // before the SDK can report.
      last_shown_ad_type = ad->type;
      // Nothing else clears this between videos, so without it the reward of one video would also
      // complete the next. Interstitials do not read it.
      if (video) completed = false;
      Log("show " + ad->type + " at " + placement);
      if (video) sdk_->ShowRewardedVideo(placement);
      else sdk_->ShowInterstitial(placement);
      state = STATE_SHOWING_AD;
      return true;
    }
    // A banner leaves state alone, as it does not take over the screen and has no closing event to
    // restore it.
    if (ad->type == AdData::TYPE_BANNER) {
      Log("display banner");
      sdk_->DisplayBanner();
      return true;
    }
    return false;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("MediationWrapper.ShowAd: ") + e.what());
    return false;
  }
}

void MediationWrapper::HideBannerAd() {
  if (sdk_) sdk_->HideBanner();
}

// Tracks nothing yet; it gives the impression data time to arrive. A new request replaces one
// still pending.
void MediationWrapper::TrackAdShow(const std::string& type) {
  pending_show_track_ = std::make_unique<PendingShowTrack>();
  pending_show_track_->type = type;
}

// Counts down the frames, one per Update, and then waits one more second. If the last frame is
// counted at 10.0, the due time is 11.0, and the first Update at or after it settles the request.
void MediationWrapper::StepTrackAdShow() {
  if (!pending_show_track_) return;
  auto& p = *pending_show_track_;
  if (p.frames > 0) {
    // Unscaled time keeps the wait at one real second even when the game slows or stops its own
    // clock.
    if (--p.frames == 0) p.due = kiln::Time::unscaledTimeAsDouble() + 1.0;
    return;
  }
  if (kiln::Time::unscaledTimeAsDouble() < p.due) return;
  // The type is copied out because p refers to the object that the reset destroys.
  const std::string type = p.type;
  pending_show_track_.reset();
  if (impression_success_event_called) return;
  Log("show of " + type + " tracked without impression data");
  TrackEvent(EVENT_SHOW, location_showing.get(), type, nullptr);
}

// Polls first, so that impression data arriving in this round is seen before the fallback decides
// whether to track the show itself.
void MediationWrapper::Update() {
  if (sdk_) sdk_->Poll();
  StepTrackAdShow();
  AdService::Update();
  if (!wait_for_reward) return;
  // A reward ends the wait at once. Without one, a limit of 2 would let three rounds pass, raising
  // the count from 0 to 3, and the fourth would finish with no reward.
  if (!completed && iteration_count <= WAIT_ITERATION_LIMIT) {
    ++iteration_count;
    return;
  }
  Log(completed ? "video rewarded" : "video closed without reward");
  // The wait is cleared before the ad is completed, so each closed video is finished only once.
  iteration_count = 0;
  wait_for_reward = false;
  AdCompleted(completed);
  state = STATE_ENABLED;
  TrackEvent(EVENT_FINISHED, location_showing.get(), AdData::TYPE_VIDEO, &current_impression_data);
  SetAdEmpty("", AdData::TYPE_VIDEO);
}

}  // namespace Quorvik
