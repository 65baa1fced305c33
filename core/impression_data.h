#pragma once
// ImpressionData: one ad impression as the ad services fill it from a network's impression
// callback and hand it with every tracked ad event. Absent (a null pointer) when the network
// gives no impression data.
#include <string>

namespace Quorvik {

struct ImpressionData {
  std::string impression_id;
  std::string ad_placement;
  std::string ad_platform;
  std::string ad_source;
  std::string ad_unit_id;
  std::string ad_unit_name;
  std::string ad_format;
  std::string currency;
  double value = 0;  // the impression's revenue
};

}  // namespace Quorvik
