/*
 * Runs the ad hub as one set of static state, stepped by Update each frame. Once the configuration
 * is loaded, ReadAppConfig builds services, placements and the ads they share, and PreloadStep
 * keeps asking for those ads. ShowAd ranks the placements of a keyword, starts the first ad a
 * service accepts and keeps the game's callback. When that service leaves its showing state, or
 * the watchdog expires, EndShow reports the outcome and opens the hub again, so one show runs at a
 * time. Services are owned by ad_services; ads point back to them weakly.
 */
#include "ads/ad_services.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <random>

#include "ads/network_wrappers.h"
#include "ads/no_fill_wrapper.h"
#include "ads/test_ads_wrapper.h"
#include "engine/core/random.h"
#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "core/time_utils.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/time.h"
#include "engine/platform/debug.h"

namespace Quorvik {

namespace {

// A function-local static, so it exists by the time anything registers, even during static
// initialization.
std::map<int, AdServices::ServiceFactory>& Factories() {
  // Filled with the built-in network wrappers; tests replace or clear them.
  static std::map<int, AdServices::ServiceFactory> factories = NetworkWrapperFactories();
  return factories;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Stays below 65536, so the scaled threshold in SelectLocations stays below a positive total. A
// replacement draw must keep to 0..65535 too.
int Draw() {
  if (AdServices::random_draw) return AdServices::random_draw();
  return kiln::Random::Range(0, 65535);
}

}  // namespace

// The last registration for an id wins, built-in ones included. It has to happen before
// ReadAppConfig, which is where factories are called.
void AdServices::RegisterServiceFactory(int network_id, ServiceFactory factory) {
  Factories()[network_id] = std::move(factory);
}
void AdServices::ClearServiceFactories() { Factories().clear(); }

void AdServices::Init() {
  forced_ads_timeout = 0;
  forced_location_branch_end_timeout = 0;
  next_ad_delay = 90;
  forced_location_delay = 600;
  is_muted = false;
  ReadPrivacySettings();
  // A wait requested before Init has to survive it, or the configuration would be read without the
  // player's answers.
  if (state != STATE_WAITING_FOR_PRIVACY_SETTINGS) state = STATE_LOADING_CONFIG;
}

void AdServices::OnApllicationPause(bool paused) {
  // Loops that call into services walk a copy of the list, so a change to it during a call cannot
  // invalidate the iteration.
  for (const auto& s : std::vector(ad_services)) s->OnApplicationPause(paused);
}

void AdServices::HidePanelAd(bool show_animation) {
  if (!ad_services_initialized) return;
  for (const auto& s : std::vector(ad_services)) s->HidePanelAd(show_animation);
}

void AdServices::HideBannerAd() {
  for (const auto& s : std::vector(ad_services)) s->HideBannerAd();
}

// Builds in a fixed order: services, then placements with their ads, then the links between them,
// since linking needs both sides.
void AdServices::ReadAppConfig() {
  ad_services_initialized = true;
  // Comes first because the age flag decides below which networks are kept.
  ApplyPrivacyOverrides();
  kiln::Debug::Log(std::string("Initializing AdServices with age over ") + TrueFalse(age_over_kids_protection_limit) +
                   ", age " + std::to_string(user_age) + ", data " + TrueFalse(consent_to_collect_data));
  const AppConfigSettings& settings = AppConfig::settings;
  if (!settings.ads_enabled) {
    state = STATE_DISABLED;
    return;
  }
  // A copy, since SelectLocations removes ids from these queues as shows use them up.
  for (const auto& p : settings.ad_priorities) ad_priorities[p.type] = p.ad_networks;

  // Copied because SetupTestAds rewrites both lists in place.
  std::vector<AppConfigAdNetwork> networks = AppConfig::ad_networks;
  std::vector<AppConfigLocation> placements = AppConfig::ads;
  SetupTestAds(networks, placements);

  for (const AppConfigAdNetwork& record : networks) {
    // A record that carries no settings counts as enabled.
    if (record.has_settings && !record.settings.enabled) continue;
    std::shared_ptr<AdService> service;
    bool made = false;
    // Records with the same network id share one service; a later record that passes the checks
    // below overwrites its settings and rates.
    for (auto it = ad_services.rbegin(); it != ad_services.rend(); ++it)
      if ((*it)->service_id == record.ad_network_id) {
        service = *it;
        break;
      }
    if (!service) {
      // The test service does not go through the factories, so replacing or clearing those leaves
      // it available.
      if (record.ad_network_id == AdService::SERVICE_TEST_ADS) {
        if (use_test_ads) service = std::make_shared<TestAdsWrapper>();
      } else if (auto f = Factories().find(record.ad_network_id); f != Factories().end() && f->second) {
        service = f->second();
      }
      if (!service) continue;
      made = true;
    }
    // With the age flag set, a network needs allow_no_comp to be used; with it unset, this check
    // lets every record through.
    if (age_over_kids_protection_limit && !record.settings.allow_no_comp) continue;
    // SetData precedes Init so that Init can rely on the title, limits and test mode. A new
    // service is listed only after both succeed; if one throws, the network is left out, its ads
    // are dropped below and the other networks carry on.
    try {
      service->SetData(record);
      service->SetAdImpressionRate(GetAdImpressionRate(AppConfig::info.country, record.ad_network_id));
      if (made) {
        service->Init();
        ad_services.push_back(service);
      }
    } catch (const std::exception& e) {
      kiln::Debug::Log("Failed to add ad service ID: " + record.title + " with error: " + e.what());
    }
  }

  for (const AppConfigLocation& placement : placements) {
    for (const AppConfigAd& ad : placement.ad) {
      if (!ad.enabled) continue;
      auto location = std::make_shared<AdLocation>();
      location->keyword = std::make_shared<AdLocationKeyword>(placement.keyword);
      location->location_id = placement.location_id;
      location->campaign_id = ad.campaign_id;
      location->ad_id = ad.ad_id;
      location->fill_rate = static_cast<double>(ad.fill_rate);
      location->priority = ad.priority;
      ad_locations.push_back(location);
      std::shared_ptr<AdData> data;
      // Placements naming the same network, key and type share one ad, so it is loaded once and
      // its state counts for all of them.
      for (const auto& u : unique_ads)
        if (u->ad_network_id == ad.ad_network_id && u->key == ad.key && u->type == ad.type) {
          data = u;
          break;
        }
      if (data) {
        // Points at the latest placement for now; ShowAd sets it to the chosen one.
        data->ad_location = location;
      } else {
        data = std::make_shared<AdData>(ad.ad_network_id, ad.key, ad.key_no_comp, ad.type, location);
        unique_ads.push_back(data);
      }
      location->ad = data;
    }
  }

  for (const auto& ad : unique_ads) {
    for (const auto& s : ad_services)
      if (s->service_id == ad->ad_network_id) {
        // Also copies the attempt limit for the ad's type, which is why SetData has to have run.
        ad->SetAdService(s);
        s->ads.push_back(ad);
        break;
      }
  }
  // Ads without a service and their placements are dropped.
  std::erase_if(unique_ads, [](const auto& ad) { return !ad->service(); });
  // Placements still hold the ads just removed from unique_ads, so it is the missing service that
  // identifies them, not a null ad.
  std::erase_if(ad_locations, [](const auto& l) { return !l->ad || !l->ad->service(); });

  // The timers start from the configuration. With a first delay of 30 and a forced interval of
  // 600, most forced placements open after 30 s but the branch end after 600 s.
  forced_ads_timeout = settings.first_ad_delay;
  next_ad_delay = settings.next_ad_delay;
  forced_location_delay = settings.forced_video_ad_interval;
  forced_location_branch_end_timeout = settings.forced_video_ad_interval;

  if (!ad_services.empty() && !unique_ads.empty()) {
    if (state == STATE_DISABLED) return;
    // Added after the check for real ads, so placeholders alone never enable the hub.
    AddNoFillAds(placements);
    kiln::Debug::Log("AdServices.ReadAppConfig 3");
    state = STATE_ENABLED;
  } else {
    state = STATE_DISABLED;
  }
}

// Only the network id of each ad changes; key, type, priority and enabled flag stay, so the
// selection rules still apply as configured.
void AdServices::SetupTestAds(std::vector<AppConfigAdNetwork>& networks, std::vector<AppConfigLocation>& placements) {
  if (!use_test_ads) return;
  kiln::Debug::Log("AdServices.SetupTestAds: every placement is served by the test ads");
  networks = {TestAdsWrapper::GetAdnetworkParameters()};
  for (AppConfigLocation& placement : placements)
    for (AppConfigAd& ad : placement.ad) ad.ad_network_id = AdService::SERVICE_TEST_ADS;
}

// Looks for the country in every entry of the network first and falls back to an "all" entry only
// then, so a specific rate wins whatever the order. Letter case is ignored, but spaces are not
// trimmed.
std::optional<AppConfigAdImpressionRate> AdServices::GetAdImpressionRate(const std::string& country, int network_id) {
  const auto& by_network = AppConfig::settings.ad_rates_by_ad_network;
  if (by_network.empty()) return std::nullopt;
  std::vector<const AppConfigAdImpressionRate*> entries;
  for (const auto& record : by_network)
    if (record.ad_service_id == network_id)
      for (const auto& entry : record.rates_by_country)
        if (entry.country) entries.push_back(&entry);
  const std::string wanted = Lower(country);
  for (const auto* e : entries) {
    size_t start = 0;
    const std::string& list = *e->country;
    // The <= lets the last piece end the loop: for "US;CA" start goes 0, 3, 6, and 6 exceeds the
    // length 5.
    while (start <= list.size()) {
      size_t end = list.find(';', start);
      if (end == std::string::npos) end = list.size();
      if (Lower(list.substr(start, end - start)) == wanted) return *e;
      start = end + 1;
    }
  }
  for (const auto* e : entries)
    if (Lower(*e->country) == "all") return *e;
  return std::nullopt;
}

void AdServices::AddNoFillAds() { AddNoFillAds(AppConfig::ads); }

// Gives each placement whose first ad is full-screen a placeholder that is already loaded, so the
// keyword can still be served when no real ad is ready. Only the first ad's type is looked at.
void AdServices::AddNoFillAds(const std::vector<AppConfigLocation>& placements) {
  auto no_fill = std::make_shared<NoFillWrapper>();
  no_fill->Init();
  for (const AppConfigLocation& placement : placements) {
    if (placement.ad.empty()) continue;
    const AppConfigAd& first = placement.ad.front();
    if (first.type != AdData::TYPE_VIDEO && first.type != AdData::TYPE_INTERSTITIAL &&
        first.type != AdData::TYPE_INTERSTITIAL_VIDEO)
      continue;
    auto location = std::make_shared<AdLocation>();
    location->keyword = std::make_shared<AdLocationKeyword>(placement.keyword);
    location->location_id = placement.location_id;
    location->campaign_id = first.campaign_id;
    location->ad_id = first.ad_id;
    location->fill_rate = static_cast<double>(first.fill_rate);
    location->priority = INT_MAX;
    // Made directly and not looked up in unique_ads, because sharing by the same empty key would
    // merge the placeholders of different placements.
    auto data = std::make_shared<AdData>(AdService::SERVICE_NO_FILL, "", "", first.type, location);
    data->attempt = -1;
    data->state = AdData::STATE_LOADED;
    data->SetAdService(no_fill);
    location->ad = data;
    no_fill->ads.push_back(data);
    unique_ads.push_back(data);
    ad_locations.push_back(location);
  }
  // The placeholder ads refer to the service weakly; this entry keeps it alive.
  ad_services.push_back(no_fill);
}

void AdServices::Update() {
  const double dt = TimeUtils::capped_unscaled_delta_time();
  forced_ads_timeout -= dt;
  forced_location_branch_end_timeout -= dt;

  // The game is silent while a full-screen ad plays; the hub's own multiplier leaves the
  // volume the game set alone.
  const bool full_screen = active_service && active_service->state == AdService::STATE_SHOWING_AD;
  kiln::AudioListener::SetVolumeMultiplier(LISTENER_OWNER, full_screen ? 0.0f : 1.0f);

  // Services step before the hub's own state, so a show ended by a service's fail-safe is
  // completed in this same frame. The sound returns one frame later, as the volume was set above.
  if (state == STATE_WAITING_FOR_PRIVACY_SETTINGS || state == STATE_ENABLED || state == STATE_SHOWING_AD)
    for (const auto& s : std::vector(ad_services)) s->Update();

  Watchdog(dt);

  const bool config_loaded = AppConfig::state.load() == AppConfig::STATE_LOADED;
  switch (state) {
    case STATE_DISABLED:
      // Releases a callback still waiting when the hub is off. It is moved out and cleared before
      // the call, so it runs once even if it calls back into the hub.
      if (m_onAdFinishedCallback) {
        OnAdFinished callback = std::move(m_onAdFinishedCallback);
        m_onAdFinishedCallback = nullptr;
        callback(ad_completed);
      }
      break;
    case STATE_LOADING_CONFIG:
      if (config_loaded) ReadAppConfig();
      break;
    case STATE_WAITING_FOR_PRIVACY_SETTINGS:
      // The collected flag may come from saved data, in which case the hub waits just for the
      // configuration and the lock.
      if (config_loaded && is_privacy_settings_collected && !is_privacy_init_locked) ReadAppConfig();
      break;
    case STATE_ENABLED:
      PreloadStep(dt);
      break;
    case STATE_SHOWING_AD:
      CompletionStep();
      break;
  }
}

void AdServices::PreloadStep(double dt) {
  const AdPreferences* preferences = ad_load_preferences ? &*ad_load_preferences : nullptr;
  for (const auto& ad : std::vector(unique_ads)) {
    // One timer with two meanings: the 10 s limit while loading, the back-off while empty. With a
    // limit of 3, a new ad that keeps timing out waits 3 s, then 6 s, and is not asked for again
    // after the third failure.
    ad->preload_timeout -= dt;
    if (ad->preload_timeout > 0) continue;
    if (ad->state == AdData::STATE_LOADING) {
      ad->SetFailedToLoad();
      continue;
    }
    if (!ad->CanLoadAd()) continue;
    auto service = ad->service();
    if (!service) continue;
    try {
      // Reached every frame once the timer is out, for loaded ads too; it relies on services
      // ignoring an ad that is not empty.
      service->LoadAd(ad, preferences);
    } catch (const std::exception& e) {
      // The ad's timer is not reset here, and the remaining ads still get their step.
      kiln::Debug::Log("Failed to load ad from ad service ID: " + service->title + " with error: " + e.what());
    }
  }
}

// A show that runs 60 s of frames is ended as the completion step ends one, not watched: the
// game waiting on the callback goes on. The service's own state is left to its late close.
void AdServices::Watchdog(double dt) {
  if (state != STATE_SHOWING_AD) {
    adShowingStateTimer = 0;
    return;
  }
  // Zero means not armed: the first frame of a show sets the full time and counting starts on the
  // next.
  if (adShowingStateTimer <= 0) {
    adShowingStateTimer = SHOW_WATCHDOG_SECONDS;
    return;
  }
  adShowingStateTimer -= static_cast<float>(dt);
  if (adShowingStateTimer <= 0) {
    kiln::Debug::LogWarning("AdServices: the show did not end within 60 s; ended as not completed");
    EndShow(false);
  }
}

// Also ends a show whose service never entered the showing state, such as a banner; its outcome is
// false unless the service set it, because the base ShowAd cleared it.
void AdServices::CompletionStep() {
  if (active_service && active_service->state == AdService::STATE_SHOWING_AD) return;
  EndShow(active_service ? active_service->ad_completed : false);
}

// The state is still showing while the callback runs, so a ShowAd made from inside it returns
// false; the next show has to wait until this returns.
void AdServices::EndShow(bool completed) {
  ad_completed = completed;
  // Applies after any show, so a rewarded video also pushes the next forced ad back.
  ResetForcedAdTimeout();
  if (m_onAdFinishedCallback) {
    OnAdFinished callback = std::move(m_onAdFinishedCallback);
    m_onAdFinishedCallback = nullptr;
    callback(ad_completed);
  }
  active_service.reset();
  state = STATE_ENABLED;
}

// Also true when just the rewarded ads are switched off, even if interstitials can still be shown.
bool AdServices::AdsOff() {
  return state == STATE_DISABLED || !AppConfig::settings.ads_enabled || !AppConfig::settings.rewarded_ads_enabled;
}

std::string AdServices::GetAdsLog() { return GetAdsLogForLocation("between_scenes") + GetAdsLogForLocation("movie_theater"); }

std::string AdServices::GetAdsLogForLocation(const std::string& keyword) {
  std::string out;
  for (const auto& l : ad_locations) {
    if (l->keyword_text() != keyword || !l->ad) continue;
    auto service = l->ad->service();
    if (!service) continue;
    const char* mark = l->ad->state == AdData::STATE_LOADING  ? "?"
                       : l->ad->state == AdData::STATE_LOADED ? "<color=green>+</color>"
                                                              : "<color=red>-</color>";
    out += keyword + ": " + service->title + " " + l->ad->type + " (<b>" + mark + "</b>)\n";
  }
  return out;
}

// A timer at exactly 0 is not yet due. False for keywords that are not forced, so callers check
// that first.
bool AdServices::CanShowForcedAd(const std::string& keyword) {
  if (!AdLocation::IsLocationForced(keyword)) return false;
  if (keyword == AdLocation::KEYWORD_BRANCH_END.keyword())
    return forced_location_branch_end_timeout < 0 && forced_ads_timeout < 0;
  return forced_ads_timeout < 0;
}

// Never shortens a wait: with a delay of 90, 120 s left stays 120, while -5 becomes 90.
void AdServices::ResetForcedAdTimeout() { forced_ads_timeout = std::max(forced_ads_timeout, static_cast<double>(next_ad_delay)); }

void AdServices::ResetForcedLocationBranchEndTimeout() {
  forced_location_branch_end_timeout =
      std::max(forced_location_branch_end_timeout, static_cast<double>(forced_location_delay));
}

// Types without a switch, such as banner, panel and playable, are allowed here.
bool AdServices::TypeAllowed(const std::string& type) {
  if (type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_STATIC)
    return AppConfig::settings.interstitial_ads_enabled;
  if (type == AdData::TYPE_VIDEO) return AppConfig::settings.rewarded_ads_enabled;
  return true;
}

bool AdServices::CanShowAd(const AdLocationKeyword& location, bool skipNoFill) {
  if (state != STATE_ENABLED) return false;
  const std::string& keyword = location.keyword();
  if (AdLocation::IsLocationForced(keyword) && !CanShowForcedAd(keyword)) return false;
  // No forced keyword is soft, so this edition shows no forced ads at all.
  if (AppConfig::bundle_id_postfix == AppConfig::BUNDLE_ID_POSTFIX_FULL && !AdLocation::IsLocationSoft(keyword))
    return false;
  for (const auto& l : ad_locations) {
    if (!l->ad) continue;
    auto service = l->ad->service();
    if (!service) continue;
    if (!TypeAllowed(l->ad->type)) continue;
    // Lets a caller ask whether a real ad is ready; ShowAd passes false, so a placeholder is
    // enough there.
    if (skipNoFill && service->service_id == AdService::SERVICE_NO_FILL) continue;
    if (l->keyword_text() != keyword) continue;
    if (l->ad->state != AdData::STATE_LOADED) continue;
    if (service->state != AdService::STATE_ENABLED) continue;
    return true;
  }
  return false;
}

// Returns the usable placements in the order ShowAd tries them. The filters must agree with
// CanShowAd, or a keyword could be reported ready and then have no candidate.
std::vector<std::shared_ptr<AdLocation>> AdServices::SelectLocations(const std::string& keyword) {
  std::vector<std::shared_ptr<AdLocation>> c;
  for (const auto& l : ad_locations) {
    if (l->keyword_text() != keyword || !l->ad || l->ad->state != AdData::STATE_LOADED) continue;
    // The same type switches as CanShowAd: a switched-off type is never the one shown.
    if (!TypeAllowed(l->ad->type)) continue;
    auto service = l->ad->service();
    if (!service || service->state != AdService::STATE_ENABLED) continue;
    c.push_back(l);
  }
  // A lone candidate leaves early and so uses up no id from the preferred-network queue.
  if (c.size() <= 1) return c;

  // Stable by priority, lowest first.
  std::stable_sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });

  // A draw weighted by fill rate takes the first place.
  double total = 0;
  for (const auto& l : c) total += l->fill_rate;
  // With fill rates 60 and 40, a draw of 49152 gives 75; the sums run 60, 100, so the second
  // placement wins. If all rates are 0, the first sum already meets the threshold and priority
  // order stands.
  const double threshold = total * Draw() / 65536.0;
  double sum = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    sum += c[i]->fill_rate;
    if (sum >= threshold) {
      // A swap, not a shift: when the third of three wins, the former first takes third place.
      if (i != 0) std::swap(c[0], c[i]);
      break;
    }
  }

  // The configuration's queue of preferred networks for this type gives up one id per show.
  auto queue = ad_priorities.find(c[0]->ad->type);
  if (queue != ad_priorities.end()) {
    auto& ids = queue->second;
    for (auto id = ids.begin(); id != ids.end(); ++id) {
      auto holder = std::find_if(c.begin(), c.end(), [&](const auto& l) { return l->ad->ad_network_id == *id; });
      // Ids without a candidate stay queued for a later show: with queue 5, 7 and an ad from 7
      // alone, 7 is used and 5 remains.
      if (holder == c.end()) continue;
      // Invalidates the iterator, so the loop has to end in this pass. The id is spent even if the
      // show then fails.
      ids.erase(id);
      if (holder != c.begin()) std::swap(*c.begin(), *holder);
      break;
    }
  }

  // Placeholders last.
  std::stable_partition(c.begin(), c.end(),
                        [](const auto& l) { return l->ad->ad_network_id != AdService::SERVICE_NO_FILL; });
  return c;
}

// Tries the candidates in turn until a service accepts one; a refusal or an exception moves on to
// the next. On false the callback is never called, so the caller must go on by itself.
bool AdServices::ShowAd(const AdLocationKeyword& location, OnAdFinished onAdFinished) {
  if (state != STATE_ENABLED || !CanShowAd(location, false)) return false;
  const std::string& keyword = location.keyword();
  for (const auto& candidate : SelectLocations(keyword)) {
    auto ad = candidate->ad;
    auto service = ad->service();
    if (!service) continue;
    // Set before the service call, since the ad may be shared and the service records its
    // placement from here.
    ad->ad_location = candidate;
    bool shown = false;
    try {
      shown = service->ShowAd(ad);
    } catch (const std::exception& e) {
      kiln::Debug::Log("Failed to show ad from ad service ID: " + service->title + " with error: " + e.what());
      continue;
    }
    if (!shown) continue;
    start_show_ad = kiln::Time::Now();
    kiln::Debug::Log("AdServices.ShowAd, service: " + std::to_string(service->service_id) +
                     ", no_comp: " + TrueFalse(age_over_kids_protection_limit) + ", data: " + TrueFalse(consent_to_collect_data));
    active_service = service;
    // This timer restarts when the show begins, the general forced-ad timer when it ends.
    if (keyword == AdLocation::KEYWORD_BRANCH_END.keyword()) ResetForcedLocationBranchEndTimeout();
    m_onAdFinishedCallback = std::move(onAdFinished);
    state = STATE_SHOWING_AD;
    return true;
  }
  return false;
}

// Drops a waiting callback without calling it and leaves the registered factories in place; those
// have their own clear. The volume is restored by hand because the last Update may have muted it.
void AdServices::ResetForTests() {
  state = STATE_DISABLED;
  unique_ads.clear();
  ad_services.clear();
  ad_locations.clear();
  ad_priorities.clear();
  active_service.reset();
  forced_ads_timeout = forced_location_branch_end_timeout = 0;
  next_ad_delay = forced_location_delay = 0;
  ad_completed = false;
  interstitials_shown = interstitial_videos_shown = rewarded_videos_shown = playables_shown = total_shown = 0;
  age_over_kids_protection_limit = consent_to_collect_data = false;
  user_age = 1;
  is_privacy_settings_collected = is_privacy_init_locked = false;
  is_muted = false;
  ad_services_initialized = false;
  adShowingStateTimer = 0;
  m_onAdFinishedCallback = nullptr;
  random_draw = nullptr;
  allow_to_change_privacy_settings = false;
  ad_load_preferences.reset();
  start_show_ad = {};
  panel_offset = {};
  use_test_ads = false;
  kiln::AudioListener::SetVolumeMultiplier(LISTENER_OWNER, 1.0f);
}

}  // namespace Quorvik

// Connects the hub to the kit's service cycle: start, frame step, pause and reset arrive through
// these lambdas, and the state is exposed as the plain number.
QUORVIK_KIT_SERVICE(AdServices, {.name = "AdServices",
                                 .order = 400,
                                 .init = [] { Quorvik::AdServices::Init(); },
                                 .update = [] { Quorvik::AdServices::Update(); },
                                 .pause = [](bool paused) { Quorvik::AdServices::OnApllicationPause(paused); },
                                 .reset = [] { Quorvik::AdServices::ResetForTests(); },
                                 .state = [] { return Quorvik::AdServices::state; }})
