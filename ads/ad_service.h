#pragma once
// AdService: the base of every ad network service the hub makes, one per configured network.
// It holds what all services share: the state the hub reads to choose and to end shows, the
// network's identity and attempt limits, its own ads, and the outcome of the last show. The
// network wrappers derive from it and override the virtual steps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_config_records.h"

namespace Quorvik {

class AdData;
class AdLocation;

class AdService : public std::enable_shared_from_this<AdService> {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_ENABLED = 1;
  static constexpr int STATE_SHOWING_AD = 2;
  static constexpr float AD_FAILED_TIMEOUT_ANDROID = 5.0f;

  static constexpr int SERVICE_KID_SAFE_NETWORK_3 = 3;
  static constexpr int SERVICE_KID_SAFE_NETWORK_4 = 4;
  static constexpr int SERVICE_MEDIATION = 7;
  static constexpr int SERVICE_QUORADS = 17;
  static constexpr int SERVICE_NO_FILL = 28;
  static constexpr int SERVICE_TEST_ADS = 100;

  explicit AdService(int service_id) : service_id(service_id) {}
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
  std::optional<AppConfigAdImpressionRate> ad_impression_rate;

  // Title, attempt limits and test mode from the network's record.
  virtual void SetData(const AppConfigAdNetwork& record);
  virtual void OnApplicationPause(bool paused) {}
  virtual void Init() {}
  virtual void Update() {}
  // Asks the network to load the ad; ignored unless the ad is empty.
  virtual void LoadAd(const std::shared_ptr<AdData>& ad) {}
  // True when the network started showing the ad.
  virtual bool ShowAd(const std::shared_ptr<AdData>& ad) { return false; }
  virtual void HidePanelAd(bool show_animation) {}
  virtual void HideBannerAd() {}
};

}  // namespace Quorvik
