#pragma once
// ContentAds: the console's Ads tab. This build keeps the line of the last completed ad.
#include <string>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace Quorvik {

class ContentAds : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentAds, kiln::MonoBehaviour)

 public:
  void UpdateLastAdInfo(const std::string& info);
  std::string last_ad_info;
  kiln::Text* txtLastAdInfo = nullptr;
};

}  // namespace Quorvik
