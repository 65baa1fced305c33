#include "engine/sdk/mobile_analytics_sdk.h"

#include "engine/platform/debug.h"
#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<MobileAnalyticsSdk, SimulatedMobileAnalyticsSdk> slot;
}  // namespace

std::shared_ptr<MobileAnalyticsSdk> MobileAnalyticsSdk::Current() { return slot.Current(); }
void MobileAnalyticsSdk::Set(std::shared_ptr<MobileAnalyticsSdk> sdk) { slot.Set(std::move(sdk)); }

void SimulatedMobileAnalyticsSdk::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void SimulatedMobileAnalyticsSdk::LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) {
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  std::string line = "[mobile analytics] " + name;
  for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
  Debug::Log(line);
}

void RecordingMobileAnalyticsSdk::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}
void RecordingMobileAnalyticsSdk::LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters});
}
std::vector<MobileAnalyticsEvent> RecordingMobileAnalyticsSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}
bool RecordingMobileAnalyticsSdk::collection_enabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

}  // namespace kiln
