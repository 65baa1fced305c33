#pragma once
// ContentStats: the console's Stats tab, the hub's forced-ad timers and show counters. The
// lines change only while the configuration is loaded and the hub is enabled.
#include <string>

#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class ContentStats : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentStats, kiln::MonoBehaviour)

 public:
  void Awake() override;
  void Update() override;

  std::string text_forced_ads_timeout;
  std::string text_forced_ads_branch_end_timeout;
  std::string text_interstitial_show_counter;
  std::string text_interstitial_video_show_counter;
  std::string text_rewarded_show_counter;
  std::string text_total_ads_shown_counter;
};

}  // namespace Quorvik
