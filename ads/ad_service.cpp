#include "ads/ad_service.h"

namespace Quorvik {

void AdService::SetData(const AppConfigAdNetwork& record) {
  title = record.title;
  max_interstitial_attempts = record.settings.max_interstitial_attempts;
  max_interstitial_video_attempts = record.settings.max_interstitial_video_attempts;
  max_rewarded_video_attempts = record.settings.max_rewarded_video_attempts;
  max_panel_attempts = record.settings.max_panel_attempts;
  max_banner_attempts = record.settings.max_banner_attempts;
  test_mode = record.settings.test_mode > 0;
}

}  // namespace Quorvik
