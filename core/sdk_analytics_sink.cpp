#include "core/sdk_analytics_sink.h"

#include "engine/sdk/mobile_analytics_sdk.h"

namespace Quorvik {

void SdkAnalyticsSink::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  kiln::MobileAnalyticsSdk::Current()->LogEvent(name, parameters);
}

}  // namespace Quorvik
