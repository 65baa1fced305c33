/*
 * Runs interstitials and rewarded videos of an SDK that holds at most one readiness answer per ad
 * kind, with no placement ids involved. Init starts the SDK and then registers the callbacks in
 * Subscribe; without both credentials sdk_ stays null and loading, showing and polling do nothing
 * with it. LoadAd and ShowAd only make requests, and the callbacks, delivered while Update polls,
 * move the ad states and track events. The field completed is set when an ad opens, may be raised
 * by the video's done event, and is reported when the ad closes.
 */
#include "ads/kid_safe_network4_wrapper.h"

#include <exception>

#include "ads/ad_data.h"
#include "ads/ad_services.h"
#include "core/sdk_debug.h"
#include "engine/platform/debug.h"

namespace Quorvik {

using kiln::KidSafe4Event;

namespace {
constexpr auto LOG_SERVICE = SDKDebug::ServiceName::KidSafeNetwork4;
}

KidSafeNetwork4Wrapper::KidSafeNetwork4Wrapper() : AdService(SERVICE_KID_SAFE_NETWORK_4) { completed = false; }

void KidSafeNetwork4Wrapper::Log(const std::string& message) const {
  SDKDebug::Log(LOG_SERVICE, std::string(LOG_LABEL) + ": " + message);
}

// Both credentials come from the same side of the age limit, so an id is not paired with a token
// from the other side. The choice is made once, at this call.
void KidSafeNetwork4Wrapper::SetData(const AppConfigAdNetwork& record) {
  AdService::SetData(record);
  const bool older = AdServices::age_over_kids_protection_limit;
  dev_id = older ? record.settings.key1_no_comp : record.settings.key1;
  token = older ? record.settings.key2_no_comp : record.settings.key2;
}

void KidSafeNetwork4Wrapper::Init() {
  SDKDebug::InitDebugService(LOG_SERVICE);
  if (dev_id.empty() || token.empty()) {
    Log("no developer id or token, the network stays off");
    return;
  }
  sdk_ = kiln::KidSafeNetwork4Sdk::Current();
  sdk_->Start(dev_id, token);
  Subscribe();
  Log("started");
  state = STATE_ENABLED;
}

// Returns nothing when no rate is known for the type; the show is then tracked with a null
// impression.
std::optional<ImpressionData> KidSafeNetwork4Wrapper::GetImpressionData(const std::string& type) const {
  double rate = 0;
  if (!TryGetImpressionRate(type, rate)) return std::nullopt;
  ImpressionData data;
  data.ad_platform = PLATFORM_LABEL;
  data.ad_format = type;
  data.currency = "USD";
  data.value = rate;
  return data;
}

void KidSafeNetwork4Wrapper::Subscribe() {
  const std::string I = AdData::TYPE_INTERSTITIAL, V = AdData::TYPE_VIDEO;
  auto on = [this](KidSafe4Event e, std::function<void(const std::string&)> f) { sdk_->Subscribe(e, std::move(f)); };
  // The done argument is the result reported if nothing else happens before closing: true for an
  // interstitial, false for a video. These helpers capture only this, so the copies held by the
  // SDK stay usable after Subscribe returns, as long as the wrapper lives.
  auto opened = [this](const std::string& type, bool done) {
    Log(type + " started");
    const auto impression = GetImpressionData(type);
    AdStarted();
    completed = done;
    TrackEvent(EVENT_SHOW, location_showing.get(), type, impression ? &*impression : nullptr);
  };
  // The ad is not emptied here because ShowAd has already done that before asking the SDK to show
  // it.
  auto closed = [this](const std::string& type) {
    Log(type + " closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing.get(), type, nullptr);
  };
  auto ready = [this](const std::string& type) {
    Log(type + " ready");
    SetAdLoaded("", type);
    TrackEvent(EVENT_LOADED, location_showing.get(), type, nullptr);
  };
  // Serves both a failed load and a lack of offers, so the two end in the same ad state.
  auto failed = [this](const std::string& type) {
    Log(type + " not loaded");
    SetAdFailedToLoad("", type);
  };
  on(KidSafe4Event::INTERSTITIAL_OPENED, [opened, I](auto&) { opened(I, true); });
  on(KidSafe4Event::INTERSTITIAL_CLOSED, [closed, I](auto&) { closed(I); });
  on(KidSafe4Event::INTERSTITIAL_READY, [ready, I](auto&) { ready(I); });
  on(KidSafe4Event::INTERSTITIAL_LOAD_FAILED, [failed, I](auto&) { failed(I); });
  on(KidSafe4Event::INTERSTITIAL_NO_OFFERS, [failed, I](auto&) { failed(I); });
  // Raises the false set by the started event. Started, done, closed reports true; started, closed
  // reports false.
  on(KidSafe4Event::REWARDED_VIDEO_DONE, [this](auto&) {
    Log("video done");
    completed = true;
  });
  on(KidSafe4Event::REWARDED_VIDEO_STARTED, [opened, V](auto&) { opened(V, false); });
  on(KidSafe4Event::REWARDED_VIDEO_OPENED, [this](auto&) { Log("video opened"); });
  on(KidSafe4Event::REWARDED_VIDEO_CLOSED, [closed, V](auto&) { closed(V); });
  on(KidSafe4Event::REWARDED_VIDEO_READY, [ready, V](auto&) { ready(V); });
  on(KidSafe4Event::REWARDED_VIDEO_LOAD_FAILED, [failed, V](auto&) { failed(V); });
  on(KidSafe4Event::REWARDED_VIDEO_NO_OFFERS, [failed, V](auto&) { failed(V); });
}

// Only an empty ad is accepted, so one that is loading or loaded does not cause a second request.
bool KidSafeNetwork4Wrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences*) {
  if (!ad || ad->state != AdData::STATE_EMPTY || !sdk_) return false;
  try {
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      ad->SetStartedLoading();
      Log("load interstitial");
      sdk_->LoadInterstitial(false);
    } else if (ad->type == AdData::TYPE_VIDEO) {
      ad->SetStartedLoading();
      Log("load video");
      sdk_->LoadRewardedVideo(false);
    } else {
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("KidSafeNetwork4Wrapper.LoadAd: ") + e.what());
    return false;
  }
}

bool KidSafeNetwork4Wrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  if (!ad || !sdk_) return false;
  const bool video = ad->type == AdData::TYPE_VIDEO;
  // From here on the type is one of two, so video alone decides which pair of SDK calls is used.
  if (!video && ad->type != AdData::TYPE_INTERSTITIAL) return false;
  try {
    // Emptied either way: when the SDK has none, the ad reloads at once instead of staying a
    // candidate that can never show.
    ad->SetEmpty();
    if (!(video ? sdk_->IsRewardedVideoLoaded() : sdk_->IsInterstitialLoaded())) {
      Log(ad->type + " not loaded at show");
      return false;
    }
    Log("show " + ad->type);
    if (video) sdk_->ShowRewardedVideo();
    else sdk_->ShowInterstitial();
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("KidSafeNetwork4Wrapper.ShowAd: ") + e.what());
    return false;
  }
}

// Polling first lets the base update work with the ad states that this round of events has set.
void KidSafeNetwork4Wrapper::Update() {
  if (sdk_) sdk_->Poll();
  AdService::Update();
}

}  // namespace Quorvik
