/*
 * Keeps ad counts across runs by adding this run's AdServices counters to totals read from saved
 * data, and logs an event when play time reaches a milestone. Update drives it: it retries Init
 * until saved data is ready, then compares SavedData::total_play_time with the last milestone
 * reported. The totals in memory stay as loaded while each save writes total plus run counter, so
 * frequent saves count nothing twice.
 */
#include "ads/ads_per_minute_tracker.h"

#include <algorithm>
#include <charconv>

#include "ads/ad_services.h"
#include "core/analytics_event_sink.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "engine/platform/debug.h"

namespace Quorvik {

std::optional<AdsPerMinuteTrackerData> AdsPerMinuteTrackerData::Parse(const std::string& saved) {
  int values[5];
  size_t start = 0;
  for (int i = 0; i < 5; ++i) {
    size_t end = saved.find('|', start);
    // The first four fields must end at a separator and the fifth must not: "1|30|4" fails at its
    // third field, and six fields fail at the fifth.
    if ((i < 4) != (end != std::string::npos)) return std::nullopt;
    if (end == std::string::npos) end = saved.size();
    const char* first = saved.data() + start;
    const char* last = saved.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, values[i]);
    // The number must fill the whole field, so "12x" and " 12" fail, as does a value too large for
    // int.
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    start = end + 1;
  }
  AdsPerMinuteTrackerData d(values[0] == 1);
  d.lastMinuteTracked = values[1];
  d.totalInterstitials = values[2];
  d.totalRewarded = values[3];
  d.totalPlayable = values[4];
  return d;
}

int AdsPerMinuteTrackerData::CurrentIntersitials() const {
  return totalInterstitials + AdServices::interstitials_shown + AdServices::interstitial_videos_shown;
}
int AdsPerMinuteTrackerData::CurrentRewarded() const { return totalRewarded + AdServices::rewarded_videos_shown; }
int AdsPerMinuteTrackerData::CurrentPlayables() const { return totalPlayable + AdServices::playables_shown; }

// With totalInterstitials at 4 and 3 shown in this run it writes 7 but leaves the field at 4;
// raising the field too would add the 3 again at the next save.
std::string AdsPerMinuteTrackerData::ToSavedDataString() const {
  return std::to_string(enabled ? 1 : 0) + "|" + std::to_string(lastMinuteTracked) + "|" +
         std::to_string(CurrentIntersitials()) + "|" + std::to_string(CurrentRewarded()) + "|" +
         std::to_string(CurrentPlayables());
}

void AdsPerMinuteTracker::Init() {
  if (!SavedData::initialized || initialized) return;
  if (SavedData::first_run) {
    kiln::Debug::Log("User first run, AdsPerMinuteTracker will be enabled.");
    data = AdsPerMinuteTrackerData(true);
  } else {
    const std::string saved = SavedData::GetJSON(ADS_OVER_TIME_SAVEDATA_KEY, "");
    if (!saved.empty()) {
      data = AdsPerMinuteTrackerData::Parse(saved);
      if (!data) kiln::Debug::LogWarning("AdsPerMinuteTracker.Init: unreadable saved value \"" + saved + "\"; tracker off");
    }
  }
  // Update takes the first due milestone, so with 60 ahead of 30, reporting 60 would raise
  // lastMinuteTracked past 30 and skip that one for good.
  std::sort(minutesToTrack.begin(), minutesToTrack.end());
  initialized = true;
}

void AdsPerMinuteTracker::Update() {
  if (!initialized) {
    Init();
    return;
  }
  if (!IsEnabled()) return;
  const double minutes = SavedData::total_play_time / 60.0;
  // One milestone goes out per frame: at 130 minutes with none reported yet, three successive
  // frames send 30, 60 and 120.
  for (int m : minutesToTrack) {
    if (data->lastMinuteTracked < m && minutes >= m) {
      TrySendAdsWatchedEventUnique(m);
      return;
    }
  }
}

void AdsPerMinuteTracker::TrySendAdsWatchedEventUnique(int m) {
  if (!SavedData::initialized || !data) return;
  AnalyticsEventSink::Current()->LogEvent(
      "ads_in_" + std::to_string(m) + "_mins",
      {{"rewardedWatched", std::to_string(data->CurrentRewarded())},
       {"interstitialWatched", std::to_string(data->CurrentIntersitials())},
       {"playableWatched", std::to_string(data->CurrentPlayables())}});
  // Set before saving, so that the stored text carries the mark and the next run does not report m
  // again.
  data->lastMinuteTracked = m;
  SaveData();
}

void AdsPerMinuteTracker::SaveData() {
  if (!data || !SavedData::initialized) return;
  SavedData::SetJSON(ADS_OVER_TIME_SAVEDATA_KEY, data->ToSavedDataString());
}

void AdsPerMinuteTracker::ResetForTests() {
  minutesToTrack = {30, 60, 120, 300};
  initialized = false;
  data.reset();
}


}  // namespace Quorvik

// The pause hook ignores its flag and saves on pause and resume alike.
QUORVIK_KIT_SERVICE(AdsPerMinuteTracker, {.name = "AdsPerMinuteTracker",
                                          .order = 600,
                                          .init = [] { Quorvik::AdsPerMinuteTracker::Init(); },
                                          .update = [] { Quorvik::AdsPerMinuteTracker::Update(); },
                                          .pause = [](bool) { Quorvik::AdsPerMinuteTracker::OnApplicationQuit(); },
                                          .quit = [] { Quorvik::AdsPerMinuteTracker::OnApplicationQuit(); },
                                          .reset = [] { Quorvik::AdsPerMinuteTracker::ResetForTests(); }})
