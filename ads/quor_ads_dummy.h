#pragma once
// QuorAdsDummy: the no-op bridge of the ad client facade, for builds without the native library
// (the desktop): loading and showing change nothing and no notification ever arrives.
#include <string>

#include "ads/quor_ads_silent_bridge.h"

namespace Quorvik::Ads {

class QuorAdsDummy : public QuorAdsSilentBridge {
 public:
  void SetProductionAppId(const std::string&) {}
  void SetPlatformName(const std::string&) {}
};

}  // namespace Quorvik::Ads
