#pragma once
// AdServices: the static hub of advertising. Once the configuration has loaded it builds the
// network services (from the factory table that the network wrappers fill), the placements and
// the loadable ads; from then on it preloads every ad with back-off and answers the game's
// questions whether an ad can be shown at a location and its requests to show one. The kit root
// calls Init once, Update every frame and OnApllicationPause on pause and resume.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_service.h"

namespace Quorvik {

class AdServices {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_LOADING_CONFIG = 1;
  static constexpr int STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
  static constexpr int STATE_ENABLED = 3;
  static constexpr int STATE_SHOWING_AD = 4;
  static constexpr float SHOW_WATCHDOG_SECONDS = 60.0f;

  static constexpr const char* KEY_AGE_OVER_LIMIT = "age_over_kids_protection_limit";
  static constexpr const char* KEY_CONSENT = "gave_consent_to_collect_data";
  static constexpr const char* KEY_AGE = "age_privacy";
  static constexpr const char* KEY_PRIVACY_COLLECTED = "privacy_settings_collected";

  using OnAdFinished = std::function<void(bool)>;
  using ServiceFactory = std::function<std::shared_ptr<AdService>()>;

  static inline int state = STATE_DISABLED;
  static inline std::vector<std::shared_ptr<AdData>> unique_ads;
  static inline std::vector<std::shared_ptr<AdService>> ad_services;
  static inline std::vector<std::shared_ptr<AdLocation>> ad_locations;
  static inline std::map<std::string, std::vector<int>> ad_priorities;
  static inline std::shared_ptr<AdService> active_service;
  static inline double forced_ads_timeout = 0;
  static inline double forced_location_branch_end_timeout = 0;
  static inline int next_ad_delay = 0;
  static inline int forced_location_delay = 0;
  static inline bool ad_completed = false;
  static inline int interstitials_shown = 0, interstitial_videos_shown = 0, rewarded_videos_shown = 0,
                    playables_shown = 0, total_shown = 0;
  static inline bool age_over_kids_protection_limit = false;
  static inline bool consent_to_collect_data = false;
  static inline int user_age = 1;
  static inline bool is_privacy_settings_collected = false;
  static inline bool is_privacy_init_locked = false;
  static inline bool is_muted = false;
  static inline bool ad_services_initialized = false;
  static inline float adShowingStateTimer = 0;
  static inline OnAdFinished m_onAdFinishedCallback;

  // The network services the hub can make, by network id. The network wrappers add themselves.
  static void RegisterServiceFactory(int network_id, ServiceFactory factory);
  static void ClearServiceFactories();

  static void Init();
  static void Update();
  static void OnApllicationPause(bool paused);
  static void HidePanelAd(bool show_animation);
  static void HideBannerAd();

  static bool CanShowAd(const AdLocationKeyword& location, bool skipNoFill);
  static bool ShowAd(const AdLocationKeyword& location, OnAdFinished onAdFinished);
  static bool CanShowForcedAd(const std::string& keyword);
  static void ResetForcedAdTimeout();
  static void ResetForcedLocationBranchEndTimeout();
  static std::vector<std::shared_ptr<AdLocation>> SelectLocations(const std::string& keyword);

  static void ReadAppConfig();
  static void ReadPrivacySettings();
  static void AddNoFillAds();

  // The draw of the fill-rate choice, 0..65534; uniform unless a test sets it.
  static inline std::function<int()> random_draw;

  static void ResetForTests();

 private:
  static void PreloadStep(double dt);
  static void CompletionStep();
  static void Watchdog(double dt);
  static bool TypeAllowed(const std::string& type);
};

}  // namespace Quorvik
