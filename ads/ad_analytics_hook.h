#pragma once
// Where the ad services hand every tracked ad event for the kit's analytics fan-out (impression
// counts and impression events). Until the analytics service installs its own, the default
// forwards nothing.
#include <memory>
#include <string>

namespace Quorvik {

class AdLocation;
struct ImpressionData;

class AdAnalyticsHook {
 public:
  virtual ~AdAnalyticsHook() = default;
  // One ad event of a network: `placement` and `impression` may be null.
  virtual void TrackAdImpressions(const std::string& title, const std::string& event, const AdLocation* placement,
                                  const std::string& ad_type, const ImpressionData* impression) {}

  // The installed hook; the forwarding-nothing default until one is set (nullptr restores it).
  static std::shared_ptr<AdAnalyticsHook> Current();
  static void Set(std::shared_ptr<AdAnalyticsHook> hook);
};

}  // namespace Quorvik
