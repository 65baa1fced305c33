#pragma once
// KidSafeNetwork3Wrapper: the service of kid-safe ad network 3 (id 3). Its interstitials and
// rewarded videos are addressed by numeric placement ids listed in the ad's key (";"-separated);
// a load asks for one of them drawn at random, a show plays the first the SDK has an ad for.
// The SDK's events arrive on the main thread during Update.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "ads/impression_data.h"
#include "engine/sdk/kid_safe_network3_sdk.h"

namespace Quorvik {

class KidSafeNetwork3Wrapper : public AdService {
 public:
  static constexpr const char* LOG_LABEL = "KidSafe3";
  static constexpr const char* PLATFORM_LABEL = "kidsafe3";

  KidSafeNetwork3Wrapper();

  bool completed = false;
  std::string app_key;

  void SetData(const AppConfigAdNetwork& record) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void Update() override;

  // A placement id drawn uniformly from the ad's list; throws on an empty list.
  int SelectKeyForLoad(const AdData& ad) const;
  // The first listed id the SDK has an ad of the ad's kind for, else 0.
  int SelectKeyForShow(const AdData& ad) const;
  // Each text read as a decimal integer; one that does not read as one becomes 0.
  static std::vector<int> ParseStringArrToIntArr(const std::vector<std::string>& texts);
  std::optional<ImpressionData> GetAdImpression(const std::string& type) const;

 private:
  std::vector<int> Placements(const AdData& ad) const;
  void OnEvent(const std::string& type, int placement_id, kiln::KidSafe3Event event);
  void Log(const std::string& message) const;
  std::shared_ptr<kiln::KidSafeNetwork3Sdk> sdk_;
};

}  // namespace Quorvik
