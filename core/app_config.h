#pragma once
// AppConfig: the remote application configuration. At start-up it downloads the configuration
// from the first configuration server, then the second; when both fail it takes the copy cached
// by the last good download, then the copy packed into the application; when all fail it tries
// again 30 s later. A taken configuration is readable at once; the state turns LOADED only when
// the ad-quality service has answered or 5 s have passed (AdQualityWrapper).
//
// The server addresses (and the web-analytics collector) are settings of the packed copy, under
// "endpoints", so a downloaded configuration can never redirect them.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_config_records.h"

namespace kiln {
class WebRequest;
}

namespace Quorvik {

// The addresses the kit talks to, read from the packed configuration.
struct AppConfigEndpoints {
  std::string config_url_1;  // "https://..." ending in "/"
  std::string config_url_2;
  std::string web_analytics_url;  // the collector's base address, without "/collect"
  std::string report_server_url;  // the maker's API server, for saved-data error reports
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("config_url_1", &AppConfigEndpoints::config_url_1)
        .add("config_url_2", &AppConfigEndpoints::config_url_2)
        .add("web_analytics_url", &AppConfigEndpoints::web_analytics_url)
        .add("report_server_url", &AppConfigEndpoints::report_server_url);
  }
};

class AppConfig {
 public:
  static constexpr int STATE_LOADING = 0;
  static constexpr int STATE_LOADED = 1;
  static constexpr int STATE_FAILED = 2;
  static constexpr int STATE_DISABLED = 3;  // never entered

  static constexpr int version = 1;
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";
  static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
  static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";
  static constexpr const char* BUNDLE_ID_QUORVIK = "com.quorvik.app";
  static constexpr const char* BUNDLE_ID_FERNLOWE = "com.fernlowe";
  static constexpr const char* BUNDLE_ID_HARROWFIELD = "com.harrowfield";
  static constexpr const char* BUNDLE_ID_ASHGROVE = "games.ashgrove";
  static constexpr int ACCOUNT_QUORVIK = 0, ACCOUNT_FERNLOWE = 1, ACCOUNT_HARROWFIELD = 2, ACCOUNT_ASHGROVE = 3;
  static constexpr const char* CONFIG_FILE_NAME = "app_config";
  static constexpr const char* CONFIG_FILE_NAME_ANDROID = "app_config.android";
  static constexpr const char* CONFIG_FILE_NAME_JSON = "app_config.json";
  static constexpr const char* CONFIG_FILE_NAME_XML = "app_config.xml";
  static constexpr double CONFIG_LOAD_TIMEOUT = 30.0;
  static constexpr double RETRY_TIMEOUT = 30.0;
  static constexpr int MAX_APP_CONFIG_LOAD_FAILS = 10;
  static constexpr const char* PLATFORM_NAME_ANDROID = "android";
  // The game's id on the maker's servers until a configuration names one.
  static constexpr const char* DEFAULT_PRODUCTION_APP_ID = "1187";

  // The loaded configuration; defaults until one is taken (has_data).
  static inline AppConfigInfo info;
  static inline std::vector<AppConfigLocation> ads;
  static inline AppConfigSettings settings;
  static inline std::vector<AppConfigAdNetwork> ad_networks;
  static inline bool has_data = false;

  // Written by the main thread and, for LOADED, by the ad-quality answer or its time-out.
  static inline std::atomic<int> state{STATE_LOADING};
  static inline std::atomic<bool> initializing_app_config_data{false};

  static inline std::string platform_name = PLATFORM_NAME_ANDROID;
  static inline int account = ACCOUNT_QUORVIK;
  static inline std::string bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;
  static inline std::string production_app_id = DEFAULT_PRODUCTION_APP_ID;
  static inline std::string app_id = "639";
  static inline std::vector<std::string> config_urls;
  static inline int url_index = 0;
  static inline std::shared_ptr<kiln::WebRequest> config_loader;
  static inline double load_time = 0;
  static inline double retry_timeout = 0;
  static inline int app_config_fail_counter = 0;
  static inline bool using_embeded_config = false;
  static inline UDPData udp_store_data;
  static inline AppConfigEndpoints endpoints;

  // Addresses to use instead of the packed copy's (tests, tools).
  static inline std::optional<AppConfigEndpoints> endpoints_override;
  // The packed copy; default <Application::dataPath()>/config/app_config.android.
  static inline std::string packed_config_path;

  static void Init();
  static void Update();

  static void LoadConfig();
  static bool InitData(const std::string& text);
  static void FailedToLoad();
  static void WriteConfigToFile(const std::string& text);
  static std::string GenerateAppConfigXML(const std::string& json);
  static std::string GetURLSubdomain(const std::string& url);
  static void LogConfigInitData(const std::string& source);

  // LOADING -> LOADED once, from any thread; clears initializing_app_config_data. False when
  // the state was not LOADING (someone else got there first, or the load is not running).
  static bool MarkLoaded();

  // The packed copy's text; "" when it is missing.
  static std::string ReadPackedConfig();
  // The addresses: endpoints_override when set, else the packed copy's "endpoints" (empty
  // addresses, with a log line, when there is none).
  static AppConfigEndpoints PackedEndpoints();
  static std::string PackedConfigPath();
  static std::string CachePath();
  static std::string XmlPath();

  // Back to the process start (tests).
  static void ResetForTests();

 private:
  static void SetFailed();
  static void TakeFallback();
  static void AbandonDownload();
  static inline bool download_handled = false;
  // A configuration was taken by the running chain; the chain is over until a retry.
  static inline bool config_taken = false;
};

}  // namespace Quorvik
