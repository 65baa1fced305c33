#pragma once
// KidSafeNetwork4Wrapper: the service of kid-safe ad network 4 (id 4), interstitials and
// rewarded videos of an SDK started with a developer id and a token. The SDK's events arrive on
// the main thread during Update.
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_service.h"
#include "ads/impression_data.h"
#include "engine/sdk/kid_safe_network4_sdk.h"

namespace Quorvik {

class KidSafeNetwork4Wrapper : public AdService {
 public:
  static constexpr const char* LOG_LABEL = "KidSafe4";
  static constexpr const char* PLATFORM_LABEL = "kidsafe4";

  KidSafeNetwork4Wrapper();

  bool completed = false;
  std::string dev_id;
  std::string token;

  void SetData(const AppConfigAdNetwork& record) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void Update() override;
  std::optional<ImpressionData> GetImpressionData(const std::string& type) const;

 private:
  void Subscribe();
  void Log(const std::string& message) const;
  std::shared_ptr<kiln::KidSafeNetwork4Sdk> sdk_;
};

}  // namespace Quorvik
