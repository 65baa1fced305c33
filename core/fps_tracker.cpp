/*
 * Counts frames and unscaled seconds in two sets, one for the run and one that restarts at each
 * minute, and sends the averages as FPS events. Update counts one frame per call.
 */
#include "core/fps_tracker.h"

#include <cmath>
#include <string>

#include "core/time_utils.h"
#include "core/web_analytics.h"

namespace Quorvik {

void FPSTracker::Init() {
  total_time = 0;
  last_minute_time = 0;
  total_frames = 0;
  last_minute_frames = 0;
  minutes_passed = 0;
}

int FPSTracker::Average(int64_t frames, double seconds) {
  // Written as a negation so that NaN gives 0 too.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::nearbyint(static_cast<double>(frames) / seconds));
}

void FPSTracker::Update() {
  const double dt = TimeUtils::unscaled_delta_time();
  total_frames += 1;
  last_minute_frames += 1;
  total_time += dt;
  last_minute_time += dt;
  // With one minute passed the next limit is 120 s. A call passes at most one limit, so a first
  // frame of 150 s is caught up over two updates.
  if (total_time < static_cast<double>(minutes_passed + 1) * 60.0) return;
  minutes_passed += 1;
  const int run_average = Average(total_frames, total_time);
  const int minute_average = Average(last_minute_frames, last_minute_time);
  last_minute_time = 0;
  last_minute_frames = 0;
  if (minutes_passed == 1) {
    WebAnalytics::TrackEvent("FPS", "After 1 min", std::nullopt, run_average);
  } else if (minutes_passed == 5) {
    WebAnalytics::TrackEvent("FPS", "After 5 min", std::nullopt, run_average);
  } else if (WebAnalytics::time_from_last_call >= QUIET_SECONDS) {
    WebAnalytics::TrackEvent("FPS", "Minute " + std::to_string(minutes_passed), std::nullopt, minute_average);
  }
}

}  // namespace Quorvik
