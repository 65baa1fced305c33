/*
 * Reads the count as a number and looks it up in a fixed list, so the answer depends on the value
 * and not on how it is written.
 */
#include "core/analytics_counts.h"

#include <algorithm>
#include <array>

#include "core/text_conversion.h"

namespace Quorvik {

std::optional<int> AnalyticsCounts::Parse(const std::string& count) { return TextConversion::ToInt(count); }

bool AnalyticsCounts::IsMilestone(const std::string& count) {
  static constexpr std::array<int, 5> kMilestones = {10, 20, 30, 40, 50};
  std::optional<int> n = Parse(count);
  // A count that does not parse stops at n, before the dereference, and is no milestone: "20" is
  // found, "25" is not.
  return n && std::find(kMilestones.begin(), kMilestones.end(), *n) != kMilestones.end();
}

bool AnalyticsCounts::IsFirstDayMilestone(const std::string& count) {
  static constexpr std::array<int, 8> kMilestones = {2, 4, 6, 8, 10, 15, 20, 25};
  std::optional<int> n = Parse(count);
  return n && std::find(kMilestones.begin(), kMilestones.end(), *n) != kMilestones.end();
}

}  // namespace Quorvik
