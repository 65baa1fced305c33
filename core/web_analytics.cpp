/*
 * Sends page views and events as HTTP GET hits, holding them back until the configuration settles
 * whether this install is tracked. Init readies the install's draw and opens the queueing state;
 * Update ages the queued hits and, once the configuration has loaded, moves the state to skipped,
 * disabled or enabled. TrackPageview and TrackEvent build the parameters for SendData, which
 * queues or sends according to that state; either way a hit leaves through CallURL. StatsTracker
 * stands apart and uses none of this state.
 */
#include "core/web_analytics.h"

#include "engine/core/random.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "core/ab_testing.h"
#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "core/system_utils.h"
#include "core/time_utils.h"
#include "core/url_encoding.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/platform/web_request.h"

namespace Quorvik {

namespace {

std::string Enc(const std::string& v) { return UrlEncoding::EncodeQueryValue(v); }

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop. The searched text must not be empty, since that matches everywhere.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string ScreenSize() { return std::to_string(kiln::Screen::width()) + "x" + std::to_string(kiln::Screen::height()); }

void Get(const std::string& url) { kiln::Http::SendAndForget(kiln::WebRequest::Get(url)); }

}  // namespace

std::string WebAnalytics::URL_BASE() { return AppConfig::endpoints.web_analytics_url + "/collect?v=1&ds=app&tid="; }

void WebAnalytics::Init() {
  // The draw is made once and saved, so an install keeps its number across launches. The enabled
  // flag is written only together with a new draw; a flag that Update has set to 0 therefore
  // survives later calls.
  if (SavedData::HasKey(GA_TRACK_AMOUNT)) {
    device_track_amount = SavedData::GetDouble(GA_TRACK_AMOUNT, 0);
  } else {
    if (random_unit) {
      device_track_amount = random_unit();
    } else {
      device_track_amount = kiln::Random::Unit();
    }
    SavedData::SetDouble(GA_TRACK_AMOUNT, device_track_amount);
    SavedData::SetInt(GA_TRACK_ENABLED, 1);
    kiln::Debug::Log("Initializing google analytics with track amount " + std::to_string(device_track_amount));
  }
  state = STATE_INITIALIZING;
  session_started = false;
  time_from_last_call = 0;
}

void WebAnalytics::TrackPageview(const std::string& page) {
  // Before Init, and after Update has settled on skipped or disabled, hits are dropped here
  // without a message.
  if (state != STATE_INITIALIZING && state != STATE_ENABLED) return;
  std::string params = "cd=" + Enc(page) + "&an=app" + "&av=" +
                       (state == STATE_INITIALIZING ? std::string(APP_VERSION_PLACEHOLDER) : Enc(kiln::Application::version()));
  SendData("screenview", params);
}

void WebAnalytics::TrackEvent(const std::string& category, const std::optional<std::string>& action,
                              const std::optional<std::string>& label, std::optional<int> value) {
  if (state != STATE_INITIALIZING && state != STATE_ENABLED) return;
  std::string params = "ec=" + Enc(category);
  if (action) params += "&ea=" + Enc(*action);
  if (label) params += "&el=" + Enc(*label);
  // VALUE_NONE counts as no value, just like an empty optional, while 0 is sent as a real value.
  if (value && *value != VALUE_NONE) params += "&ev=" + std::to_string(*value);
  SendData("event", params);
}

std::string WebAnalytics::GenerateUserAgent() {
  // With the default device model this gives "Quorvik/1 (Android; Kiln Player)"; SendData encodes
  // it.
  return std::string("Quorvik/") + KIT_VERSION + " (Android; " + device_model + ")";
}

void WebAnalytics::SendData(const std::string& type, const std::string& params) {
  // While initialising the id is the raw placeholder, replaced (encoded) when the hit is sent.
  std::string id = ga_id == GA_ID_PLACEHOLDER ? ga_id : Enc(ga_id);
  std::string address = URL_BASE() + id + "&t=" + type + "&cid=" + Enc(SavedData::player_id) + "&" + params +
                        "&ua=" + Enc(GenerateUserAgent()) + "&sr=" + ScreenSize() + "&vp=" + ScreenSize();
  session_started = true;
  if (state == STATE_ENABLED) {
    CallURL(address);
  } else if (state == STATE_INITIALIZING) {
    if (!url_stack) url_stack.emplace();
    // Makes room before adding: at 500 hits the oldest goes, leaving 499, and the new one brings
    // the queue back to 500.
    if (url_stack->size() >= MAX_QUEUED_HITS) {
      if (!queue_full_logged) {
        kiln::Debug::LogWarning("WebAnalytics: the queue of hits is full (" + std::to_string(MAX_QUEUED_HITS) +
                                " while no configuration has loaded); the oldest are dropped");
        queue_full_logged = true;
      }
      url_stack->erase(url_stack->begin());
    }
    url_stack->emplace_back(address);
  }
}

void WebAnalytics::CallURL(const std::string& url) {
  std::string full = url;
  // The test and variant are added at sending, so a queued hit carries those in force when it
  // leaves, not when it was made.
  if (ABTesting::state() == ABTesting::STATE_ENABLED)
    full += "&xid=" + std::to_string(ABTesting::test_id) + "&xvar=" + std::to_string(ABTesting::variant_id);
  Get(full);
  time_from_last_call = 0;
}

bool WebAnalytics::CanSendEvent() {
  if (!AppConfig::has_data) return false;
  if (AppConfig::settings.ga_disabled) return false;
  const std::string& countries = AppConfig::settings.ga_disabled_countries;
  if (countries.empty()) return false;
  const std::string country = Lower(AppConfig::info.country);
  const std::string list = Lower(countries);
  size_t start = 0;
  for (;;) {
    size_t at = list.find(';', start);
    // Compares whole pieces, both sides in lower case: for "us;de" and the country "DE" the second
    // piece matches and the answer is false. A plain substring search could match across part of a
    // longer entry.
    if (list.substr(start, at == std::string::npos ? std::string::npos : at - start) == country) return false;
    if (at == std::string::npos) return true;
    start = at + 1;
  }
}

void WebAnalytics::Update() {
  const double dt = TimeUtils::capped_unscaled_delta_time();
  time_from_last_call += dt;
  if (state != STATE_INITIALIZING) return;
  // Waiting times grow before the configuration is looked at, so the current frame counts as well.
  // The frame time is in seconds and the queue in milliseconds: 0.02 s adds 20.
  if (url_stack)
    for (URLStackItem& item : *url_stack) item.time += dt * 1000.0;
  if (AppConfig::state.load() != AppConfig::STATE_LOADED) return;
  // From here on each path leaves STATE_INITIALIZING, so the decision is made once per Init. Each
  // path that does not enable the client also discards the queue.
  if (!CanSendEvent()) {
    state = STATE_SKIPPED;
    url_stack.reset();
    return;
  }
  // Runs ahead of the install's own checks, so on a first run this hit goes out even when the
  // install is then skipped.
  if (SavedData::first_run) TrackGlobalSession();
  if (SavedData::GetInt(GA_TRACK_ENABLED, 0) <= 0) {
    state = STATE_SKIPPED;
    url_stack.reset();
    return;
  }
  // The track amount is the share of installs to keep: with 0.25 a draw of 0.1 passes, while 0.4
  // is skipped and its saved flag cleared. Raising the amount later does not bring that install
  // back.
  if (device_track_amount > AppConfig::settings.ga_track_amount) {
    state = STATE_SKIPPED;
    url_stack.reset();
    SavedData::SetInt(GA_TRACK_ENABLED, 0);  // this install is never tracked again
    return;
  }
  kiln::Debug::Log("Google analytics enabled");
  if (AppConfig::settings.ga_id.empty()) {
    state = STATE_DISABLED;
    url_stack.reset();
    return;
  }
  ga_id = AppConfig::settings.ga_id;
  state = STATE_ENABLED;
  if (url_stack) {
    // The queue is moved out and emptied before sending, so url_stack is already unset while the
    // hits leave.
    std::vector<URLStackItem> queued = std::move(*url_stack);
    url_stack.reset();
    for (URLStackItem& item : queued) {
      std::string url = item.url;
      // The placeholders contain "*", which Enc turns into %2A, so a page or event name that
      // happens to hold the same text is not replaced.
      ReplaceAll(url, GA_ID_PLACEHOLDER, Enc(ga_id));
      ReplaceAll(url, APP_VERSION_PLACEHOLDER, Enc(kiln::Application::version()));
      // Tells the collector how long the hit waited, cut to whole milliseconds.
      url += "&qt=" + std::to_string(static_cast<long long>(item.time));
      CallURL(url);
    }
  }
}

// Reports to a second id and does nothing when that is empty. It calls Get directly, so the hit
// carries no test or variant and leaves time_from_last_call alone.
void WebAnalytics::TrackGlobalSession() {
  const std::string& global = AppConfig::settings.global_ga_id;
  if (global.empty()) return;
  Get(URL_BASE() + Enc(global) + "&ds=app&t=event&cid=" + Enc(SavedData::player_id) +
      "&ec=App&ea=Version&el=Kiln_2021-02-25" + "&an=" + Enc(SystemUtils::GetBundleID()) + "&sr=" + ScreenSize());
}

// Saved data stays as it is, so a following Init reuses a stored draw. random_unit is cleared too
// and has to be set after this call.
void WebAnalytics::ResetForTests() {
  queue_full_logged = false;
  state = STATE_DISABLED;
  ga_id = GA_ID_PLACEHOLDER;
  url_stack.reset();
  device_track_amount = 0;
  time_from_last_call = 0;
  session_started = false;
  random_unit = nullptr;
}

void StatsTracker::CallUrl(const std::string& url) {
  if (!AppConfig::settings.ad_tracker_enabled) return;
  std::string full = url;
  // Each parameter is added only if the link does not already carry it, so a value set by the
  // caller wins. They begin with "&", so the link must already have its "?".
  if (full.find("&platform=") == std::string::npos) full += "&platform=" + Enc(AppConfig::platform_name);
  if (full.find("&bundle_id=") == std::string::npos) full += "&bundle_id=" + Enc(SystemUtils::GetBundleID());
  if (full.find("&app_version=") == std::string::npos) full += "&app_version=" + Enc(kiln::Application::version());
  auto request = kiln::WebRequest::Get(full);
  // The answer is never read; a failure is only logged when the request ends.
  request->SetCompletion([full](kiln::WebRequest& r) {
    if (r.result() == kiln::WebRequest::Result::ConnectionError || r.result() == kiln::WebRequest::Result::ProtocolError)
      kiln::Debug::Log("Error while requesting url: " + full + " with error: " + r.error());
  });
  kiln::Http::SendAndForget(request);
  SDKDebug::Log(ServiceName::StatsTracker, "StatsTracker CallUrl (url: " + full + ")");
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(WebAnalytics, {.name = "WebAnalytics",
                                   .order = 500,
                                   .init = [] { Quorvik::WebAnalytics::Init(); },
                                   .update = [] { Quorvik::WebAnalytics::Update(); },
                                   .reset = [] { Quorvik::WebAnalytics::ResetForTests(); }})
