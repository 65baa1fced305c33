#pragma once
// MediationWrapper: the service of the ad mediation network (id 7). It hands the player's privacy
// flags and user segment to the network's SDK before starting it, loads and shows interstitials,
// rewarded videos and banners, waits a few frames for a late reward after a video closes, and
// tracks the SDK's impression data. The SDK's events arrive on the main thread during Update.
#include <memory>
#include <string>

#include "ads/ad_service.h"
#include "ads/impression_data.h"
#include "engine/sdk/mediation_sdk.h"

namespace Quorvik {

class MediationWrapper : public AdService {
 public:
  static constexpr int WAIT_ITERATION_LIMIT = 3;
  static constexpr const char* LOG_LABEL = "Mediation";
  static constexpr const char* PLATFORM_LABEL = "mediation";

  MediationWrapper();

  std::string APP_KEY;
  bool completed = false;
  bool wait_for_reward = false;
  int iteration_count = 0;
  std::string last_shown_ad_type;
  bool impression_success_event_called = false;
  ImpressionData current_impression_data;

  void SetData(const AppConfigAdNetwork& record) override;
  void OnApplicationPause(bool paused) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void HideBannerAd() override;
  void Update() override;
  void UpdateConversionValue() {}

  // Fills `record` from the SDK's impression data.
  static void InitImpression(ImpressionData& record, const kiln::MediationImpression& data);

 private:
  void UpdateUserSegment();
  void Subscribe();
  // Tracks "show" for `type` one frame and one second after the open, unless impression data
  // arrived in the meantime.
  void TrackAdShow(const std::string& type);
  void StepTrackAdShow();
  void Log(const std::string& message) const;

  std::shared_ptr<kiln::MediationSdk> sdk_;
  struct PendingShowTrack {
    std::string type;
    int frames = 1;
    double due = -1;
  };
  std::unique_ptr<PendingShowTrack> pending_show_track_;
};

}  // namespace Quorvik
