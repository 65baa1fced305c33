/*
 * Copies an event's parameters one by one into the SDK's own list, then passes that list on under
 * the unchanged name.
 */
#include "core/sdk_analytics_sink.h"

#include "engine/sdk/mobile_analytics_sdk.h"

namespace Quorvik {

void SdkAnalyticsSink::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  kiln::MobileAnalyticsParameters sdk_parameters;
  for (const auto& [key, value] : parameters) sdk_parameters.push_back({key, value});
  kiln::MobileAnalyticsSdk::Current()->LogEvent(name, sdk_parameters);
}

}  // namespace Quorvik
