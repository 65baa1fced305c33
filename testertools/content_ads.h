#pragma once
// ContentAds: the console's Ads tab. It waits for the application configuration and the ad hub,
// then lists every loadable ad with its load state; a loaded ad can be shown from its row. It
// also shows the last completed ad and the privacy flags.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace Quorvik {

// One ad row: its title line and the state of its button.
class AdServiceData {
 public:
  void Init(std::shared_ptr<AdData> ad);
  // Rewrites the title and the button from the ad.
  void Refresh();
  // Shows a loaded ad through its service, outside the hub's show flow.
  void ShowAd();

  std::shared_ptr<AdData> ad_data;
  std::string title;
  std::string button_text;
  kiln::Color button_color = kiln::Color::white();
};

class ContentAds : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentAds, kiln::MonoBehaviour)

 public:
  void UpdateLastAdInfo(const std::string& info);
  void UpdateInfo();
  // Asks the hub to read its ad configuration again; only a disabled hub is restarted, so a
  // running show or the rows already made are never disturbed.
  void EnableAds();

  void Update() override;

  std::string last_ad_info;
  std::string consent_age_info;
  std::string status;  // the status line while waiting; empty once the rows are made
  bool waiting_for_app_config = true;
  std::vector<std::shared_ptr<AdServiceData>> ad_service_data;
  kiln::Text* txtLastAdInfo = nullptr;
  kiln::Text* txtConsentAgeInfo = nullptr;
  kiln::Text* txtStatus = nullptr;
};

}  // namespace Quorvik
