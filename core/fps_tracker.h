#pragma once
// FPSTracker: samples the frame rate of the whole run for the web analytics. It reports the run's
// average after the first and the fifth minute, and every further minute the last minute's
// average, but only when no other web-analytics hit went out for five minutes.
#include <cstdint>

namespace Quorvik {

class FPSTracker {
 public:
  static constexpr double QUIET_SECONDS = 300.0;

  double total_time = 0;
  double last_minute_time = 0;
  int64_t total_frames = 0;
  int64_t last_minute_frames = 0;
  int64_t minutes_passed = 0;

  void Init();
  void Update();

  // frames / seconds rounded to the nearest integer (halves to even); 0 when no time passed.
  static int Average(int64_t frames, double seconds);
};

}  // namespace Quorvik
