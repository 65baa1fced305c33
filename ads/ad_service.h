#pragma once
// AdService: the base of every ad network service the hub makes, one per configured network.
// It holds what all services share: the state the hub reads to choose and to end shows, the
// network's identity and attempt limits, its own ads, the bookkeeping of the ad on screen, the
// completion rule with the configured reward time, the 5-second fail-safe of a show, the
// country impression rates, and the tracking call of every ad event. The network wrappers
// derive from it and override the virtual steps.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_preferences.h"
#include "core/app_config_records.h"

namespace Quorvik {

class AdData;
class AdLocation;
struct ImpressionData;

class AdService : public std::enable_shared_from_this<AdService> {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_ENABLED = 1;
  static constexpr int STATE_SHOWING_AD = 2;
  static constexpr float AD_FAILED_TIMEOUT_ANDROID = 5.0f;

  static inline const std::string EVENT_INITIALIZED = "initialized";
  static inline const std::string EVENT_REQUEST = "request";
  static inline const std::string EVENT_LOADED = "load";
  static inline const std::string EVENT_SHOW = "show";
  static inline const std::string EVENT_CLICK = "click";
  static inline const std::string EVENT_FINISHED = "finished";

  static constexpr int SERVICE_KID_SAFE_NETWORK_3 = 3;
  static constexpr int SERVICE_KID_SAFE_NETWORK_4 = 4;
  static constexpr int SERVICE_MEDIATION = 7;
  static constexpr int SERVICE_QUORADS = 17;
  static constexpr int SERVICE_NO_FILL = 28;
  static constexpr int SERVICE_TEST_ADS = 100;

  explicit AdService(int service_id);
  virtual ~AdService() = default;

  int state = STATE_DISABLED;
  std::string title;
  int service_id = 0;
  std::vector<std::shared_ptr<AdData>> ads;
  std::shared_ptr<AdLocation> location_showing;
  std::shared_ptr<AdData> ad_showing;
  bool ad_started = false;
  bool ad_completed = false;
  float ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
  int max_interstitial_attempts = -1;
  int max_interstitial_video_attempts = -1;
  int max_rewarded_video_attempts = -1;
  int max_panel_attempts = -1;
  int max_banner_attempts = -1;
  bool test_mode = false;
  // Wall-clock start of the last show, for display and logs.
  std::chrono::system_clock::time_point ad_show_start{};
  // The engine's unscaled real time at the start of the last show: what the reward time is
  // measured on, so a clock or daylight-saving change cannot decide a reward.
  double ad_show_start_realtime = 0;
  std::optional<AppConfigAdImpressionRate> ad_impression_rate;

  // Title, attempt limits and test mode from the network's record.
  virtual void SetData(const AppConfigAdNetwork& record);
  virtual void LogSDKVersions() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual std::vector<std::string> GetVersions() const { return {}; }
  virtual void Init() {}
  // Asks the network to load the ad; every service ignores an ad that is not empty.
  virtual bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) { return true; }
  virtual void HidePanelAd(bool show_animation) {}
  virtual void HideBannerAd() {}
  // The base bookkeeping of a show: the fail-safe armed, the start times, the ad and its
  // placement, and the outcome of the previous show cleared. Subclasses call it first and then
  // ask their network; true when the network started showing.
  virtual bool ShowAd(const std::shared_ptr<AdData>& ad);
  // The frame step: the fail-safe of a show.
  virtual void Update();

  // Own ads by key (empty: any) and type.
  void SetAdLoaded(const std::string& key, const std::string& type);
  void SetAdEmpty(const std::string& key, const std::string& type);
  void SetAdFailedToLoad(const std::string& key, const std::string& type) { SetAdEmpty(key, type); }
  void SetAdShown(const std::string& key, const std::string& type) {}
  int GetAdState(const std::string& key, const std::string& type) const;

  void AdStarted() { ad_started = true; }
  // The network ended the show: watched to the end, or open longer than the reward time.
  void AdCompleted(bool completed);
  // Reports one ad event to the session counts, the analytics hook and the ad tracker.
  void TrackEvent(const std::string& event, const AdLocation* placement, const std::string& ad_type,
                  const ImpressionData* impression);
  static void UpdateSessionAdStats(const std::string& event, const std::string& ad_type);
  void SetAdImpressionRate(std::optional<AppConfigAdImpressionRate> record) { ad_impression_rate = std::move(record); }
  bool TryGetImpressionRate(const std::string& ad_type, double& rate) const;
  bool CanShowAd(const std::shared_ptr<AdData>&) const { return state == STATE_ENABLED; }

  // The tracker address of an event (without the platform keys StatsTracker adds). Every value
  // is percent-encoded; keys and their order are fixed.
  std::string TrackerUrl(const std::string& event, const AdLocation* placement, const std::string& ad_type,
                         const ImpressionData* impression) const;

 private:
  bool Matches(const AdData& ad, const std::string& key, const std::string& type) const;
};

}  // namespace Quorvik
