#pragma once
// WebAnalytics: the kit's client of an outside web-analytics collector, speaking its measurement
// protocol over HTTP GET. Page views and events made before the configuration has loaded are
// queued with their waiting time and sent once the configuration enables the client; a number
// drawn once per install, against the configuration's track amount, decides whether this device
// is tracked at all. Every value placed into an address is percent-encoded; the placeholders of
// queued hits are our own tokens, inserted raw and replaced by encoded values when sent.
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/url_stack_item.h"

namespace Quorvik {

class WebAnalytics {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_INITIALIZING = 1;
  static constexpr int STATE_ENABLED = 2;
  static constexpr int STATE_SKIPPED = 3;
  static constexpr const char* GA_TRACK_AMOUNT = "google_analytics_track_amount";
  static constexpr const char* GA_TRACK_ENABLED = "google_analytics_tracking_enabled";
  static constexpr const char* GA_ID_PLACEHOLDER = "*ga_id*";
  static constexpr const char* APP_VERSION_PLACEHOLDER = "*app_version*";
  static constexpr const char* KIT_VERSION = "1";
  static constexpr int VALUE_NONE = INT_MIN;

  static inline int state = STATE_DISABLED;
  static inline std::string ga_id = GA_ID_PLACEHOLDER;
  static inline std::optional<std::vector<URLStackItem>> url_stack;
  // Hits kept while the configuration has not loaded; beyond it the oldest is dropped.
  static constexpr size_t MAX_QUEUED_HITS = 500;
  static inline double device_track_amount = 0;
  static inline double time_from_last_call = 0;
  static inline bool session_started = false;
  // The device model named in the user agent.
  static inline std::string device_model = "Kiln Player";

  // The collector's address + "/collect?v=1&ds=app&tid=" (from the packed configuration).
  static std::string URL_BASE();

  static void Init();
  static void Update();
  static void TrackPageview(const std::string& page);
  static void TrackEvent(const std::string& category, const std::optional<std::string>& action = std::nullopt,
                         const std::optional<std::string>& label = std::nullopt,
                         std::optional<int> value = std::nullopt);
  static bool CanSendEvent();
  static void SendData(const std::string& type, const std::string& params);
  static void CallURL(const std::string& url);
  static std::string GenerateUserAgent();
  static void TrackGlobalSession();

  static inline std::function<double()> random_unit;  // the install's draw; uniform unless set

  static void ResetForTests();

 private:
  static inline bool queue_full_logged = false;  // logged once per run
};

// The fire-and-forget GET of ad tracking links.
struct StatsTracker {
  static void CallUrl(const std::string& url);
};

}  // namespace Quorvik
