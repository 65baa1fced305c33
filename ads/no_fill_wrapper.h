#pragma once
// NoFillWrapper: the placeholder service (network 28) behind the last candidate of a forced
// location. Its ads are always "loaded" and it never shows one.
#include "ads/ad_service.h"

namespace Quorvik {

class NoFillWrapper : public AdService {
 public:
  static constexpr int MAX_LOG_LINES = 10;
  NoFillWrapper() : AdService(SERVICE_NO_FILL) { title = "NoFill"; }
  void Init() override { state = STATE_ENABLED; }
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

 private:
  static inline int log_lines = 0;
};

}  // namespace Quorvik
