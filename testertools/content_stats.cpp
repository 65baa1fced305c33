/*
 * Keeps six lines of text about ad timers and counters: Awake fills them with a placeholder, and
 * Update rewrites them from AdServices once the app configuration is loaded and the ad services
 * are enabled.
 */
#include "testertools/content_stats.h"

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "testertools/number_format.h"

namespace Quorvik {

void ContentStats::Awake() {
  const std::string n = "AdServices Not Initialized";
  text_forced_ads_timeout = "Forced Ads Timeout: " + n;
  text_forced_ads_branch_end_timeout = "Forced Ads Branch End Timeout: " + n;
  text_interstitial_show_counter = "Interstitials Shown: " + n;
  text_interstitial_video_show_counter = "Interstitial Videos Shown: " + n;
  text_rewarded_show_counter = "Rewarded Videos Shown: " + n;
  text_total_ads_shown_counter = "Total Ads Shown: " + n;
}

void ContentStats::Update() {
  // Until both states hold, the texts from Awake stay. If one is lost later, the last figures stay
  // too, since Update does not put the placeholder back.
  if (AppConfig::state.load() != AppConfig::STATE_LOADED || AdServices::state != AdServices::STATE_ENABLED) return;
  // Zero and below mean the wait is over: 0 and -1 both give "Ready To Show", while 0.5 goes to
  // the formatter.
  auto timer = [](double t) { return t > 0 ? FormatUpToTwoDecimals(t, false) : std::string("Ready To Show"); };
  text_forced_ads_timeout = "Forced Ads Timeout: " + timer(AdServices::forced_ads_timeout);
  text_forced_ads_branch_end_timeout =
      "Forced Ads Branch End Timeout: " + timer(AdServices::forced_location_branch_end_timeout);
  text_interstitial_show_counter = "Interstitials Shown: " + std::to_string(AdServices::interstitials_shown);
  text_interstitial_video_show_counter =
      "Interstitial Videos Shown: " + std::to_string(AdServices::interstitial_videos_shown);
  text_rewarded_show_counter = "Rewarded Videos Shown: " + std::to_string(AdServices::rewarded_videos_shown);
  text_total_ads_shown_counter = "Total Ads Shown: " + std::to_string(AdServices::total_shown);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentStats)
