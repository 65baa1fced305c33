#pragma once
// The milestone counts both analytics wrappers send events for.
#include <optional>
#include <string>

namespace Quorvik {

struct AnalyticsCounts {
  // 10, 20, 30, 40, 50: "ad_finished_" + count.
  static bool IsMilestone(const std::string& count);
  // 2, 4, 6, 8, 10, 15, 20, 25 on the day of installation: "ad_finished_24h_" + count.
  static bool IsFirstDayMilestone(const std::string& count);
  // The count as a whole decimal number; none for any other text.
  static std::optional<int> Parse(const std::string& count);
};

}  // namespace Quorvik
