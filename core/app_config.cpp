/*
 * Runs the configuration load as a state machine driven by the frame clock. Init builds the server
 * list and starts the first download; Update watches it, and each failure goes through
 * FailedToLoad to the next server, then to TakeFallback, then to SetFailed, after which Update
 * restarts the chain. A text becomes the configuration in TakeConfig, which raises
 * initializing_app_config_data; MarkLoaded lowers it when the state turns LOADED, and config_taken
 * keeps the chain still in between. Init must come before LoadConfig, which indexes the server
 * list.
 */
#include "core/app_config.h"

#include "core/ab_testing.h"
#include "core/ad_quality_wrapper.h"
#include "core/attribution_wrapper.h"
#include "core/file_wrapper.h"
#include "core/json_error_place.h"
#include "core/kit_service.h"
#include "core/system_utils.h"
#include "core/time_utils.h"
#include "core/web_analytics.h"
#include "core/xml_text.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/web_request.h"

namespace Quorvik {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// What TakeConfig made of a text. Yes leaves initializing_app_config_data raised, Bad has lowered
// it again so that another text can be tried, and Busy means an earlier text still holds it.
enum class Taken { Yes, Busy, Bad };

// The text parsed as JSON; none with the place of the error otherwise. The parser's own message
// quotes the text it read last, which may be a secret of the configuration: it is never kept.
std::optional<kiln::Json> ParseJsonText(const std::string& text, std::string& error) {
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, which
  // the next line tests.
  kiln::Json j = kiln::Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = ParseErrorPlace(text);
    return std::nullopt;
  }
  return j;
}

// Parses the text as a whole configuration; the error's place when it is not one.
std::optional<AppConfigData> ParseConfig(const std::string& text, std::string& error) {
  std::optional<kiln::Json> parsed = ParseJsonText(text, error);
  if (!parsed) return std::nullopt;
  kiln::Json& j = *parsed;
  // Valid JSON such as a list or a bare number gets this far and is refused here, before any field
  // is read.
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  AppConfigData data;
  kiln::FromJson(j, data, "AppConfig");
  return data;
}

}  // namespace

std::string AppConfig::PackedConfigPath() {
  return packed_config_path.empty() ? kiln::JoinPath(kiln::Application::dataPath(), "config/app_config.android")
                                    : packed_config_path;
}
std::string AppConfig::CachePath() { return kiln::JoinPath(kiln::Application::persistentDataPath(), CONFIG_FILE_NAME_JSON); }
std::string AppConfig::XmlPath() { return kiln::JoinPath(kiln::Application::persistentDataPath(), CONFIG_FILE_NAME_XML); }

std::string AppConfig::ReadPackedConfig() {
  std::string text;
  // A missing file and an empty one both give "", and the callers treat them alike.
  if (!kiln::ReadFile(PackedConfigPath(), text)) return "";
  return text;
}

AppConfigEndpoints AppConfig::PackedEndpoints() {
  if (endpoints_override) return *endpoints_override;
  AppConfigEndpoints read;
  std::string text = ReadPackedConfig();
  if (text.empty()) {
    kiln::Debug::LogWarning("AppConfig: no packed configuration at " + PackedConfigPath());
    return read;
  }
  std::string error;
  std::optional<kiln::Json> packed = ParseJsonText(text, error);
  if (!packed || !packed->is_object()) {
    kiln::Debug::LogWarning("AppConfig: the packed configuration is not a JSON object (" + (packed ? "not an object" : error) +
                            "); no server addresses");
    return read;
  }
  if (auto it = packed->find("endpoints"); it != packed->end()) kiln::FromJson(*it, read, "AppConfig endpoints");
  return read;
}

void AppConfig::Init() {
  platform_name = PlatformUtils::GetCurrentPlatformName(PLATFORM_NAME_ANDROID);
  const std::string id = SystemUtils::GetBundleID();
  // The first matching prefix wins, and an id that matches none gets the same account as the
  // first.
  if (StartsWith(id, BUNDLE_ID_QUORVIK)) account = ACCOUNT_QUORVIK;
  else if (StartsWith(id, BUNDLE_ID_FERNLOWE)) account = ACCOUNT_FERNLOWE;
  else if (StartsWith(id, BUNDLE_ID_HARROWFIELD)) account = ACCOUNT_HARROWFIELD;
  else if (StartsWith(id, BUNDLE_ID_ASHGROVE)) account = ACCOUNT_ASHGROVE;
  else account = ACCOUNT_QUORVIK;
  // The postfix keeps its dot: an id ending in "app.free" gives ".free". An id without a dot
  // leaves the earlier value in place.
  if (auto dot = id.rfind('.'); dot != std::string::npos) {
    bundle_id_postfix = id.substr(dot);
    kiln::Debug::Log("Bundle ID postfix: " + bundle_id_postfix);
  }

  // The server addresses come from the packed copy.
  endpoints = PackedEndpoints();

  config_urls.clear();
  for (const std::string& server : {endpoints.config_url_1, endpoints.config_url_2}) {
    // The id follows the server address directly, which is why the address must end in "/". With
    // id "com.quorvik.app" on android the file asked for is "com.quorvik.app.android.json". The
    // list is built once, so an app id taken later from a configuration does not change it.
    std::string url = server + id + "." + platform_name + ".json" + "?lang=" + SystemUtils::GetSystemLanguageISOCode();
    if (production_app_id != "0") url += "&production_app_id=" + production_app_id;
    config_urls.push_back(url);
  }

  // The source reads the settings at each call, so it can be installed before any configuration
  // exists and follows the one taken later.
  TimeUtils::SetUnscaledDeltaTimeCapSource([]() -> std::optional<float> {
    if (!has_data) return std::nullopt;
    return settings.unscaled_delta_time_cap;
  });

  url_index = 0;
  LoadConfig();
}

// Starts the download for url_index, which must be inside config_urls, since at() throws
// otherwise. Everything that belongs to a single attempt is cleared, the failure count included,
// so FailedToLoad has to put its count back afterwards.
void AppConfig::LoadConfig() {
  AbandonDownload();
  state.store(STATE_LOADING);
  load_time = 0;
  app_config_fail_counter = 0;
  download_handled = false;
  config_taken = false;
  const std::string& url = config_urls.at(static_cast<size_t>(url_index));
  kiln::Debug::Log("Loading config: " + url);
  config_loader = kiln::WebRequest::Get(url);
  config_loader->timeout = CONFIG_LOAD_TIMEOUT + 5;  // the frame clock below decides first
  config_loader->Send();
}

void AppConfig::AbandonDownload() {
  // Dropping the pointer also stops Update from looking at the old request, as it returns early on
  // a null loader.
  if (config_loader && !config_loader->isDone()) config_loader->Abort();
  config_loader.reset();
}

void AppConfig::Update() {
  const double dt = TimeUtils::capped_unscaled_delta_time();
  // Runs in every state and before the state is read, so a change to LOADED made during this call
  // is seen in the same frame.
  AdQualityWrapper::Update();

  const int s = state.load();
  if (s == STATE_FAILED) {
    retry_timeout -= dt;
    // SetFailed put url_index back to 0, so the retry begins with the first server again.
    if (retry_timeout <= 0) LoadConfig();
    return;
  }
  if (s != STATE_LOADING) return;
  load_time += dt;
  // A configuration is in place and waits for the ad-quality answer: nothing more to load.
  if (config_taken) return;
  if (!config_loader) return;

  if (config_loader->isDone()) {
    // A finished request stays in place when InitData answers Busy; the flag keeps its answer from
    // being handled again each frame.
    if (download_handled) return;
    download_handled = true;
    // The code, address and body are copied out first, because InitData drops the loader on
    // success and may start the next server's request on a bad text.
    const long code = config_loader->responseCode();
    const std::string url = config_loader->url();
    if (config_loader->result() == kiln::WebRequest::Result::Success && code >= 200 && code < 300) {
      const std::string body = config_loader->text();
      // Only a body that became the configuration replaces the cached copy.
      if (InitData(body)) {
        WriteConfigToFile(body);
        kiln::Debug::Log("Config loaded from: " + url);
        LogConfigInitData(GetURLSubdomain(url));
      }
    } else {
      kiln::Debug::Log("AppConfig: download failed (" +
                       (code ? "HTTP " + std::to_string(code) : config_loader->error()) + ")");
      FailedToLoad();
    }
    return;
  }
  // Tested after isDone, so an answer that has already arrived is used even when the connection is
  // gone. With two servers the first turn starts the second download and the next turn reaches the
  // fallback, which ends the loop with either config_taken or FAILED.
  if (!kiln::Application::internetReachable()) {
    // Offline, every server fails at once: the chain reaches the cached or the packed copy in
    // this frame. Each turn starts the next server's download or ends the chain.
    while (state.load() == STATE_LOADING && !config_taken && config_loader) FailedToLoad();
    return;
  }
  if (load_time >= CONFIG_LOAD_TIMEOUT) FailedToLoad();
}

// The parts of InitData shared by the download and the fallbacks.
static Taken TakeConfig(const std::string& text) {
  if (AppConfig::initializing_app_config_data.load()) return Taken::Busy;
  AppConfig::initializing_app_config_data.store(true);
  // The very first character must be the brace, so even leading white space is refused before
  // parsing. WriteConfigToFile applies the same test.
  if (text.empty() || text[0] != '{') {
    AppConfig::initializing_app_config_data.store(false);
    return Taken::Bad;
  }
  std::string error;
  // Parsed into a local value, so a refused text leaves the configuration in use untouched.
  std::optional<AppConfigData> data = ParseConfig(text, error);
  if (!data) {
    kiln::Debug::Log("AppConfig: Failed to initialize AppConfig with error: " + error);
    AppConfig::initializing_app_config_data.store(false);
    return Taken::Bad;
  }
  AppConfig::info = std::move(data->info);
  AppConfig::ads = std::move(data->ads);
  AppConfig::settings = std::move(data->settings);
  AppConfig::ad_networks = std::move(data->ad_networks);
  AppConfig::has_data = true;
  // Read from the stored info, because the record in data was moved from above.
  AppConfig::production_app_id = AppConfig::info.production_app_id;
  return Taken::Yes;
}

// After TakeConfig: the services that start with a configuration. The attribution key and
// secret are handed over, never logged.
static void StartConfiguredServices() {
  ABTesting::AssignTest();
  AttributionWrapper::Init(AppConfig::settings.attribution_api_key, AppConfig::settings.attribution_api_secret);
  kiln::Debug::Log("Config loaded: " + AppConfig::info.bundle_id);
  kiln::Debug::Log(std::string("App config rewarded_ads_enabled: ") + (AppConfig::settings.rewarded_ads_enabled ? "True" : "False"));
  kiln::Debug::Log(std::string("App config interstitial_ads_enabled: ") +
                   (AppConfig::settings.interstitial_ads_enabled ? "True" : "False"));
}

bool AppConfig::InitData(const std::string& text) {
  switch (TakeConfig(text)) {
    case Taken::Busy:
      return false;
    case Taken::Bad:
      // Moves the chain on to the next server or the fallback. TakeConfig has lowered the flag by
      // now, without which the next text would be Busy.
      FailedToLoad();
      return false;
    case Taken::Yes:
      break;
  }
  // Set before the services start, so Update begins no further load while the state is still
  // LOADING. The ad-quality service comes last because its answer can turn the state LOADED, and
  // the other services should be running by then.
  config_taken = true;
  AbandonDownload();
  StartConfiguredServices();
  AdQualityWrapper::Init();
  return true;
}

// Ends the current attempt and picks the next source. With two servers, url_index goes from 0 to 1
// and loads again, then to 2, which equals the list size and leads to the fallback. Once ten
// failures are counted, the next call goes straight to FAILED.
void AppConfig::FailedToLoad() {
  if (app_config_fail_counter > MAX_APP_CONFIG_LOAD_FAILS - 1) {
    SetFailed();
    return;
  }
  app_config_fail_counter += 1;
  kiln::Debug::Log("Config failed to load");
  AbandonDownload();  // a late answer of this server is never handled
  url_index += 1;
  if (url_index < static_cast<int>(config_urls.size())) {
    // LoadConfig sets the counter to zero, so it is saved across the call.
    const int counter = app_config_fail_counter;
    LoadConfig();
    app_config_fail_counter = counter;  // the chain's count goes on with the next server
    return;
  }
  TakeFallback();
}

// The cached copy, then the packed one, each tried once; then FAILED with a retry.
void AppConfig::TakeFallback() {
  std::string cached;
  // A cached copy that is missing, unreadable or refused just falls through to the packed one.
  if (kiln::FileExists(CachePath()) && kiln::ReadFile(CachePath(), cached)) {
    if (TakeConfig(cached) == Taken::Yes) {
      config_taken = true;
      StartConfiguredServices();
      kiln::Debug::Log("Config loaded from: cached");
      LogConfigInitData("cached");
      AdQualityWrapper::Init();
      return;
    }
    kiln::Debug::Log("Config failed to load");
  }
  std::string packed = ReadPackedConfig();
  if (!packed.empty()) {
    if (TakeConfig(packed) == Taken::Yes) {
      config_taken = true;
      StartConfiguredServices();
      kiln::Debug::Log("Config loaded from: embedded");
      // Must follow TakeConfig, which replaces info as a whole and would overwrite the value.
      info.country = "XX";
      LogConfigInitData("embedded");
      using_embeded_config = true;
      AdQualityWrapper::Init();
      return;
    }
    kiln::Debug::Log("Config failed to load");
  }
  SetFailed();
}

void AppConfig::SetFailed() {
  AbandonDownload();
  // The state and the timeout work together: Update counts retry_timeout down from 30 seconds only
  // while the state is FAILED.
  state.store(STATE_FAILED);
  url_index = 0;
  retry_timeout = RETRY_TIMEOUT;
}

bool AppConfig::MarkLoaded() {
  int expected = STATE_LOADING;
  // The exchange succeeds for one caller alone, so when the answer and its time-out race, just one
  // gets true. It tests the state and not config_taken, so call it only once a configuration is in
  // place. The flag is lowered after the state has changed, so no other text can be taken while it
  // is still LOADING.
  if (!state.compare_exchange_strong(expected, STATE_LOADED)) return false;
  initializing_app_config_data.store(false);
  return true;
}

void AppConfig::WriteConfigToFile(const std::string& text) {
  if (text.empty() || text[0] != '{') return;
  // The configuration carries account keys and secrets: only the owner may read the cache.
  FileWrapper::WriteFileAsync(CachePath(), text, nullptr, FileAccess::OwnerOnly);
  // This file holds the production app id alone and none of the keys, so it is written without the
  // owner-only access.
  FileWrapper::WriteFileAsync(XmlPath(), GenerateAppConfigXML(text));
}

std::string AppConfig::GenerateAppConfigXML(const std::string& json) {
  std::string error;
  // Parsed afresh from the text, so it does not depend on the live configuration, whose records
  // TakeConfig has moved into place.
  std::optional<AppConfigData> data = ParseConfig(json, error);
  if (!data) {
    kiln::Debug::Log("AppConfig: Failed to generate AppConfig with error: " + error);
    return "";
  }
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<data><settings><production_app_id>" +
         XmlText::Escape(data->info.production_app_id) + "</production_app_id></settings></data>";
}

std::string AppConfig::GetURLSubdomain(const std::string& url) {
  // The run of lower-case letters and digits right after a "//" that ends at "." or "/".
  for (size_t at = url.find("//"); at != std::string::npos; at = url.find("//", at + 1)) {
    size_t begin = at + 2, end = begin;
    while (end < url.size() && ((url[end] >= 'a' && url[end] <= 'z') || (url[end] >= '0' && url[end] <= '9'))) ++end;
    // The run must not be empty and must stop at "." or "/": "//cfg1.host/" gives "cfg1", while
    // "//a-b.host/" stops at "-" and "//Cfg.host/" has no run at all. Those two go on to the next
    // "//" and end as "undefined".
    if (end > begin && end < url.size() && (url[end] == '.' || url[end] == '/')) return url.substr(begin, end - begin);
  }
  return "undefined";
}

void AppConfig::LogConfigInitData(const std::string& source) {
  // The source is the server's subdomain for a download, or "cached" or "embedded" for a fallback.
  WebAnalytics::TrackEvent("Config Loaded", source, std::nullopt, std::nullopt);
}

void AppConfig::ResetForTests() {
  // Comes first, so no request of the earlier run is left to be handled after the fields are
  // cleared.
  AbandonDownload();
  info = {};
  ads.clear();
  settings = {};
  ad_networks.clear();
  has_data = false;
  state.store(STATE_LOADING);
  initializing_app_config_data.store(false);
  platform_name = PLATFORM_NAME_ANDROID;
  account = ACCOUNT_QUORVIK;
  bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;
  production_app_id = DEFAULT_PRODUCTION_APP_ID;
  config_urls.clear();
  url_index = 0;
  load_time = 0;
  retry_timeout = 0;
  app_config_fail_counter = 0;
  using_embeded_config = false;
  udp_store_data = {};
  endpoints = {};
  packed_config_path.clear();
  endpoints_override.reset();
  download_handled = false;
  config_taken = false;
  // Removes the source that reads has_data and settings; the next Init installs it again.
  TimeUtils::SetUnscaledDeltaTimeCapSource(nullptr);
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(AppConfig, {.name = "AppConfig",
                                .order = 200,
                                .init = [] { Quorvik::AppConfig::Init(); },
                                .update = [] { Quorvik::AppConfig::Update(); },
                                .reset = [] { Quorvik::AppConfig::ResetForTests(); }})
