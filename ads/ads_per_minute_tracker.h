#pragma once
// AdsPerMinuteTracker: for players who installed the game fresh, reports once at each play-time
// milestone (30, 60, 120 and 300 minutes) how many ads they have watched so far, as the mobile
// analytics event "ads_in_<m>_mins". Its state is kept in saved data under "AdsPerMinute".
#include <optional>
#include <string>
#include <vector>

namespace Quorvik {

class AdsPerMinuteTrackerData {
 public:
  explicit AdsPerMinuteTrackerData(bool enabled) : enabled(enabled) {}
  // The saved text "enabled|last|interstitials|rewarded|playables"; none unless it is exactly
  // five integers.
  static std::optional<AdsPerMinuteTrackerData> Parse(const std::string& saved);

  bool enabled = false;
  int lastMinuteTracked = 0;
  int totalInterstitials = 0, totalRewarded = 0, totalPlayable = 0;

  // Saved counts + the counts of this run (interstitial videos count as interstitials).
  int CurrentIntersitials() const;
  int CurrentRewarded() const;
  int CurrentPlayables() const;
  std::string ToSavedDataString() const;
};

class AdsPerMinuteTracker {
 public:
  static constexpr const char* ADS_OVER_TIME_SAVEDATA_KEY = "AdsPerMinute";
  static inline std::vector<int> minutesToTrack{30, 60, 120, 300};
  static inline bool initialized = false;
  static inline std::optional<AdsPerMinuteTrackerData> data;

  static bool IsEnabled() { return data && data->enabled; }
  static void Init();
  static void Update();
  static void OnApplicationQuit() { SaveData(); }
  static void TrySendAdsWatchedEventUnique(int minutes);
  static void SaveData();

  static void ResetForTests();
};

}  // namespace Quorvik
