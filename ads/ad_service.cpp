/*
 * Gives each network service its shared bookkeeping: limits from the configuration, the ad on
 * screen, the end of a show and the tracking of events. ShowAd records the start, and a network
 * wrapper then puts the service into the showing state. The show ends in AdCompleted, called by
 * the network side or by Update when the fail-safe runs out; it returns the state to enabled,
 * which is how the hub learns that the show is over. TrackEvent feeds the hub's session counters
 * first, then the analytics hook and the tracker address.
 */
#include "ads/ad_service.h"

#include "ads/ad_analytics_hook.h"
#include "ads/ad_console_hook.h"
#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "ads/impression_data.h"
#include "core/app_config.h"
#include "core/time_utils.h"
#include "core/url_encoding.h"
#include "core/web_analytics.h"
#include "engine/routine/time.h"

namespace Quorvik {

namespace {
std::string Enc(const std::string& v) { return UrlEncoding::EncodeQueryValue(v); }
bool IsFullScreenType(const std::string& type) {
  return type == AdData::TYPE_VIDEO || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_INTERSTITIAL;
}
}  // namespace

AdService::AdService(int service_id) : service_id(service_id) { LogSDKVersions(); }

// The hub calls this before linking ads, since each ad copies its attempt limit from here when it
// is linked.
void AdService::SetData(const AppConfigAdNetwork& record) {
  title = record.title;
  max_interstitial_attempts = record.settings.max_interstitial_attempts;
  max_interstitial_video_attempts = record.settings.max_interstitial_video_attempts;
  max_rewarded_video_attempts = record.settings.max_rewarded_video_attempts;
  max_panel_attempts = record.settings.max_panel_attempts;
  max_banner_attempts = record.settings.max_banner_attempts;
  test_mode = record.settings.test_mode > 0;
}

// Accepts a null ad, which leaves no ad and no placement recorded. The state is not touched here;
// a service that stays out of the showing state has its show ended at the hub's next completion
// step.
bool AdService::ShowAd(const std::shared_ptr<AdData>& ad) {
  ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
  ad_show_start = kiln::Time::Now();
  ad_show_start_realtime = kiln::Time::realtimeSinceStartupAsDouble();
  ad_showing = ad;
  location_showing = ad ? ad->location() : nullptr;
  // A show that never enters the showing state (a banner, a panel) must not hand the hub the
  // outcome of the show before it.
  ad_completed = false;
  ad_started = false;
  return true;
}

void AdService::Update() {
  if (state != STATE_SHOWING_AD) return;
  ad_failed_timeout -= TimeUtils::capped_unscaled_delta_time();
  // A show the network never ended is not a watched one; the reward-time rule of AdCompleted
  // still grants a show that stayed open long enough.
  if (ad_failed_timeout <= 0) AdCompleted(false);
}

// An empty key matches every ad of the type, for reports that name no ad unit.
bool AdService::Matches(const AdData& ad, const std::string& key, const std::string& type) const {
  return (key.empty() || ad.key == key) && ad.type == type;
}

void AdService::SetAdLoaded(const std::string& key, const std::string& type) {
  for (const auto& ad : ads)
    if (ad && Matches(*ad, key, type)) ad->SetLoaded();
}

// Counts as a failed attempt. For an ad that had loaded, the count goes from -1 to 0 with no wait,
// so the hub can ask for the next one right away.
void AdService::SetAdEmpty(const std::string& key, const std::string& type) {
  for (const auto& ad : ads)
    if (ad && Matches(*ad, key, type)) ad->SetFailedToLoad();
}

// With several matches the first one answers; -1, outside the three load states, means no such ad.
int AdService::GetAdState(const std::string& key, const std::string& type) const {
  for (const auto& ad : ads)
    if (ad && Matches(*ad, key, type)) return ad->state;
  return -1;
}

// With a reward time of 30, a show closed early after 31 s counts as completed and one closed at
// exactly 30 s does not. The result is stored before the console is told, so the console shows the
// final outcome.
void AdService::AdCompleted(bool completed) {
  const double elapsed = kiln::Time::realtimeSinceStartupAsDouble() - ad_show_start_realtime;
  state = STATE_ENABLED;
  ad_completed = completed || elapsed > AppConfig::settings.ad_reward_time;
  auto console = AdConsoleHook::Current();
  if (console->Exists() && !title.empty() && ad_showing && !ad_showing->type.empty())
    console->UpdateLastAdInfo(title, ad_showing->type, ad_completed);
}

// A playable has its own counter but stays out of total_shown, which covers the three full-screen
// types.
void AdService::UpdateSessionAdStats(const std::string& event, const std::string& ad_type) {
  if (event != EVENT_SHOW) return;
  if (ad_type == AdData::TYPE_INTERSTITIAL) ++AdServices::interstitials_shown;
  else if (ad_type == AdData::TYPE_INTERSTITIAL_VIDEO) ++AdServices::interstitial_videos_shown;
  else if (ad_type == AdData::TYPE_VIDEO) ++AdServices::rewarded_videos_shown;
  else if (ad_type == AdData::TYPE_PLAYABLE) ++AdServices::playables_shown;
  if (IsFullScreenType(ad_type)) ++AdServices::total_shown;
}

std::string AdService::TrackerUrl(const std::string& event, const AdLocation* placement, const std::string& ad_type,
                                  const ImpressionData* impression) const {
  std::string url = AppConfig::settings.ad_tracker_link + "?action=" + Enc(event) + "&ad_network=" + Enc(title) +
                    "&ad_network_id=" + std::to_string(service_id) + "&ad_type=" + Enc(ad_type);
  // Counts the current show too, since TrackEvent updates the counters before building the
  // address: the first full-screen show sends 1. Other types send 0.
  if (event == EVENT_SHOW)
    url += "&ad_count=" + std::to_string(IsFullScreenType(ad_type) ? AdServices::total_shown : 0);
  if (impression && (event == EVENT_SHOW || event == EVENT_CLICK || event == EVENT_FINISHED)) {
    url += url.find('?') == std::string::npos ? "?" : "&";
    url += "ad_source=" + Enc(impression->ad_source.empty() ? "unknown" : impression->ad_source);
  }
  if (placement) {
    const std::string key = placement->ad ? placement->ad->key : std::string();
    url += "&ad_id=" + std::to_string(placement->ad_id) + "&ad_key=" + Enc(key) +
           "&ad_location=" + Enc(placement->keyword_text()) + "&ad_campaign_id=" + std::to_string(placement->campaign_id);
  }
  return url;
}

void AdService::TrackEvent(const std::string& event, const AdLocation* placement, const std::string& ad_type,
                           const ImpressionData* impression) {
  // The title comes from SetData, so a service not yet set up tracks nothing.
  if (event.empty() || ad_type.empty() || title.empty()) return;
  // Switched-off requests skip the analytics hook as well as the tracker.
  if (event == EVENT_REQUEST && !AppConfig::settings.ad_requests_tracker_enabled) return;
  UpdateSessionAdStats(event, ad_type);
  AdAnalyticsHook::Current()->TrackAdImpressions(title, event, placement, ad_type, impression);
  StatsTracker::CallUrl(TrackerUrl(event, placement, ad_type, impression));
}

// False means no rate is known, and rate is then 0. True can also come with 0, when that is the
// configured value, so callers should test the result and not the number.
bool AdService::TryGetImpressionRate(const std::string& type, double& rate) const {
  rate = 0;
  if (type.empty() || !ad_impression_rate) return false;
  const AppConfigAdImpressionRate& r = *ad_impression_rate;
  const std::pair<const std::string*, double> table[] = {
      {&AdData::TYPE_INTERSTITIAL, r.interstitial}, {&AdData::TYPE_INTERSTITIAL_VIDEO, r.interstitial_video},
      {&AdData::TYPE_STATIC, r.static_},           {&AdData::TYPE_VIDEO, r.video},
      {&AdData::TYPE_BANNER, r.banner},            {&AdData::TYPE_MORE_APPS, r.more_apps},
      {&AdData::TYPE_PANEL, r.panel},              {&AdData::TYPE_PLAYABLE, r.playable}};
  for (const auto& [name, value] : table)
    if (*name == type) {
      rate = value;
      return true;
    }
  return false;
}

}  // namespace Quorvik
