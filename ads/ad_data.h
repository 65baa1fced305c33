#pragma once
// AdData: one loadable ad (one network's ad unit of one type), shared by every placement that
// names the same network, key and type, with its load state and retry back-off.
#include <memory>
#include <string>

namespace Quorvik {

class AdLocation;
class AdService;

class AdData {
 public:
  static constexpr int STATE_EMPTY = 0;
  static constexpr int STATE_LOADING = 1;
  static constexpr int STATE_LOADED = 2;
  static constexpr int DEFAULT_TIMEOUT_LENGHT = 3;
  static constexpr double LOAD_TIMEOUT = 10.0;

  static inline const std::string TYPE_INTERSTITIAL = "interstitial";
  static inline const std::string TYPE_INTERSTITIAL_VIDEO = "interstitial_video";
  static inline const std::string TYPE_STATIC = "static";
  static inline const std::string TYPE_VIDEO = "video";
  static inline const std::string TYPE_BANNER = "banner";
  static inline const std::string TYPE_MORE_APPS = "more_apps";
  static inline const std::string TYPE_PANEL = "panel";
  static inline const std::string TYPE_PLAYABLE = "playable";

  AdData() = default;
  AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
         std::shared_ptr<AdLocation> ad_location);

  int state = STATE_EMPTY;
  int ad_network_id = 0;
  // The placement it was last chosen for. The hub owns placements, and a placement owns its
  // ad, so the ad only looks at it.
  std::weak_ptr<AdLocation> ad_location;
  std::string key;
  std::string key_no_comp;
  std::string type;
  double preload_timeout = 0;
  std::weak_ptr<AdService> ad_service;  // the service owns its ads, not the other way round
  int max_attempts = -1;
  int attempt = 0;

  std::shared_ptr<AdService> service() const { return ad_service.lock(); }
  std::shared_ptr<AdLocation> location() const { return ad_location.lock(); }
  void SetAdService(const std::shared_ptr<AdService>& service);
  void SetMaxAttempts();
  void SetStartedLoading();
  void SetLoaded();
  void SetEmpty() { SetFailedToLoad(); }
  void SetFailedToLoad();
  static int GetTimeoutLenght(int n);
  bool CanLoadAd() const { return max_attempts < 0 || attempt < max_attempts; }
  void UpdateAdLocation(const std::shared_ptr<AdLocation>& location) { ad_location = location; }
};

}  // namespace Quorvik
