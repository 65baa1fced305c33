#pragma once
// The clamped frame times that every kit timer advances by.
#include <functional>
#include <optional>

namespace Quorvik {

struct TimeUtils {
  static constexpr float DEFAULT_UNSCALED_DELTA_TIME_CAP = 5.0f;

  // The engine's unscaled frame time, between the smallest positive float and the engine's
  // maximum frame time.
  static float capped_unscaled_delta_time();
  // The unscaled frame time, between the smallest positive float and the configuration's
  // "unscaled_delta_time_cap" when a configuration exists, else 5 s.
  static float unscaled_delta_time() { return GetUnscaledDeltaTime(); }
  static float GetUnscaledDeltaTime();

  // The application configuration hands in its cap here once it has settings; a source that
  // gives none (or no source) means the default cap.
  static void SetUnscaledDeltaTimeCapSource(std::function<std::optional<float>()> source);
};

}  // namespace Quorvik
