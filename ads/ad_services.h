#pragma once
// AdServices: the static hub of advertising. Once the configuration has loaded it builds the
// network services (from the factory table that the network wrappers fill), the placements and
// the loadable ads; from then on it preloads every ad with back-off and answers the game's
// questions whether an ad can be shown at a location and its requests to show one. The kit root
// calls Init once, Update every frame and OnApllicationPause on pause and resume. Every show
// that ShowAd started ends with its callback called exactly once, on a later frame.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_preferences.h"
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
  // The owner name of the hub's listener multiplier (silence while a full-screen ad plays).
  static constexpr const char* LISTENER_OWNER = "AdServices";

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
  static inline std::optional<AdPreferences> ad_load_preferences;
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
  static inline bool allow_to_change_privacy_settings = false;
  static inline bool is_privacy_settings_collected = false;
  static inline bool is_privacy_init_locked = false;
  static inline bool is_muted = false;
  static inline bool ad_services_initialized = false;
  static inline float adShowingStateTimer = 0;
  static inline std::chrono::system_clock::time_point start_show_ad{};
  static inline AdOffset panel_offset;
  static inline OnAdFinished m_onAdFinishedCallback;
  // The player's test-ads switch: the configured placements are served by the test-ads
  // service (the desktop back end of play-testing), see SetupTestAds.
  static inline bool use_test_ads = false;

  // The network services the hub can make, by network id. The network wrappers add themselves.
  static void RegisterServiceFactory(int network_id, ServiceFactory factory);
  static void ClearServiceFactories();

  static void Init();
  static void Update();
  static void OnApllicationPause(bool paused);
  static void HidePanelAd(bool show_animation);
  static void HideBannerAd();
  static void SetPanelAdOffset(AdOffset offset) { panel_offset = offset; }
  static AdOffset GetPanelAdOffset() { return panel_offset; }
  static void SetAdLoadPreferences(AdPreferences preferences) { ad_load_preferences = preferences; }

  static bool CanShowAd(const AdLocationKeyword& location, bool skipNoFill);
  static bool ShowAd(const AdLocationKeyword& location, OnAdFinished onAdFinished);
  static bool CanShowForcedAd(const std::string& keyword);
  static void ResetForcedAdTimeout();
  static void ResetForcedLocationBranchEndTimeout();
  static std::vector<std::shared_ptr<AdLocation>> SelectLocations(const std::string& keyword);

  static void ReadAppConfig();
  static std::optional<AppConfigAdImpressionRate> GetAdImpressionRate(const std::string& country, int network_id);
  static void AddNoFillAds();
  static void AddNoFillAds(const std::vector<AppConfigLocation>& placements);
  // With use_test_ads: the network list becomes the one test-ads network and every configured
  // ad is served by it. Otherwise nothing.
  static void SetupTestAds(std::vector<AppConfigAdNetwork>& networks, std::vector<AppConfigLocation>& placements);
  // True when ads are off for the game: the hub is disabled, or the configuration switches ads
  // or rewarded ads off (the game manager's ad lock).
  static bool AdsOff();

  // One line per placement of the keyword (or of between_scenes and movie_theater).
  static std::string GetAdsLog();
  static std::string GetAdsLogForLocation(const std::string& keyword);

  // Privacy flags (ad_privacy.cpp).
  static void ReadPrivacySettings();
  static void WaitForPrivacySettings(bool lock);
  static void UnlockPrivacyInit() { is_privacy_init_locked = false; }
  static void SetAgeOverKidsProtectionLimit(bool over);
  static void SetDataCollectionConsent(bool consent);
  static void SetUserAge(int age);
  static void PrivacySettingsCollected();
  static void SavePrivacyAgeSetting(bool over);
  static void SaveDataCollectionConsentSetting(bool consent);
  static void SaveUserAge(int age);
  static void SavePrivacySettingsCollected(bool collected);
  static void ApplyPrivacyOverrides();

  // The draw of the fill-rate choice, 0..65534; uniform unless a test sets it.
  static inline std::function<int()> random_draw;

  static void ResetForTests();

 private:
  static void PreloadStep(double dt);
  static void CompletionStep();
  static void Watchdog(double dt);
  static void EndShow(bool completed);
  static bool TypeAllowed(const std::string& type);
};

}  // namespace Quorvik
