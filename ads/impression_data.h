#pragma once
// One ad impression as the networks report it, passed with tracked ad events.
#include <string>

namespace Quorvik {

class ImpressionData {
 public:
  std::string impression_id;
  std::string ad_placement;
  std::string ad_platform;
  std::string ad_source;
  std::string ad_unit_id;
  std::string ad_unit_name;
  std::string ad_format;
  std::string currency;
  double value = 0;  // the worth of the impression in `currency`
};

}  // namespace Quorvik
