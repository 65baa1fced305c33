#include "testertools/content_ads.h"

namespace Quorvik {

void ContentAds::UpdateLastAdInfo(const std::string& info) {
  last_ad_info = info;
  if (txtLastAdInfo) txtLastAdInfo->text = info;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentAds)
