/*
 * Clamps the engine's unscaled frame time, with the cap taken either from the engine or from a
 * settable source. The source is asked again on each GetUnscaledDeltaTime call, so a changed
 * setting counts from the next call on.
 */
#include "core/time_utils.h"

#include <algorithm>
#include <limits>

#include "engine/routine/time.h"

namespace Quorvik {
namespace {

// A function-local static is built on first use, so setting the source does not depend on the
// order in which globals are initialised.
std::function<std::optional<float>()>& CapSource() {
  static std::function<std::optional<float>()> source;
  return source;
}

float Clamp(float value, float high) {
  const float low = std::numeric_limits<float>::denorm_min();
  if (!(value >= low)) return low;  // also a not-a-number frame time
  // The inner max keeps the result positive even for a cap of zero or below.
  return std::min(value, std::max(low, high));
}

}  // namespace

float TimeUtils::capped_unscaled_delta_time() {
  return Clamp(kiln::Time::unscaledDeltaTime(), kiln::Time::maximumDeltaTime());
}

float TimeUtils::GetUnscaledDeltaTime() {
  float cap = DEFAULT_UNSCALED_DELTA_TIME_CAP;
  if (CapSource()) {
    if (std::optional<float> configured = CapSource()()) cap = *configured;
  }
  return Clamp(kiln::Time::unscaledDeltaTime(), cap);
}

void TimeUtils::SetUnscaledDeltaTimeCapSource(std::function<std::optional<float>()> source) {
  CapSource() = std::move(source);
}

}  // namespace Quorvik
