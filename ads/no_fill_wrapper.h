#pragma once
// NoFillWrapper: the placeholder service (network 28) behind the last candidate of rewarded
// and interstitial locations. Its ads are always "loaded" and it never shows one; it logs a
// no-fill line now and then (at most 10 a run, 10 s apart).
#include "ads/ad_service.h"

namespace Quorvik {

class NoFillWrapper : public AdService {
 public:
  static constexpr double EVENT_TIMEOUT = 10.0;
  static constexpr double MAX_EVENTS_PER_SESSION = 10.0;

  NoFillWrapper() : AdService(SERVICE_NO_FILL) {
    title = "NoFill";
    state = STATE_ENABLED;
  }
  void Init() override { state = STATE_ENABLED; }
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

  float nextEventAvailableAt = 0;  // unscaled seconds since start
  float eventsPerSession = 0;
};

}  // namespace Quorvik
