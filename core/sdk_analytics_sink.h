#pragma once
// Hands the kit's mobile-analytics events to the mobile analytics SDK (engine/sdk). The kit root
// installs it as the AnalyticsEventSink when it starts.
#include "core/analytics_event_sink.h"

namespace Quorvik {

class SdkAnalyticsSink : public AnalyticsEventSink {
 public:
  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
};

}  // namespace Quorvik
