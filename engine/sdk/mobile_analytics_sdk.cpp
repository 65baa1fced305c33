/*
 * Hands callers whichever back end is installed in one shared slot and implements two of them. The
 * simulated one answers dependency checks through the main-thread queue and turns events into log
 * lines. The recording one derives from it, stores events instead of logging them, and shares its
 * mutex and state. That mutex is not recursive, so it must be released before calling a method
 * that locks it.
 */
#include "engine/sdk/mobile_analytics_sdk.h"

#include <charconv>

#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<MobileAnalyticsSdk, SimulatedMobileAnalyticsSdk> slot;
}  // namespace

std::shared_ptr<MobileAnalyticsSdk> MobileAnalyticsSdk::Current() { return slot.Current(); }
void MobileAnalyticsSdk::Set(std::shared_ptr<MobileAnalyticsSdk> sdk) { slot.Set(std::move(sdk)); }

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration; with no default case, the compiler can warn
  // when an enumerator is missing above.
  return "UnavailableOther";
}

std::string ToText(const MobileAnalyticsParameter& parameter) {
  std::string value;
  if (const auto* s = std::get_if<std::string>(&parameter.value)) {
    value = *s;
  } else if (const auto* i = std::get_if<int64_t>(&parameter.value)) {
    value = std::to_string(*i);
  } else {
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double
    // (2.0 becomes 2). That is at most 24 characters, so the buffer suffices. No terminator is
    // written, hence the copy up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(parameter.value));
    value.assign(buf, r.ptr);
  }
  return parameter.name + "=" + value;
}

void SimulatedMobileAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status;
  {
    std::lock_guard lock(mutex_);
    status = status_;
  }
  // The status was copied at the call, so changing it before the queue drains does not alter this
  // answer. An empty callback posts nothing.
  if (done) MainThread::Post([done = std::move(done), status] { done(status); });
}

std::shared_ptr<MobileAnalyticsApp> SimulatedMobileAnalyticsSdk::DefaultInstance() {
  std::lock_guard lock(mutex_);
  // Created on first request; later calls share the same object.
  if (!app_) app_ = std::make_shared<MobileAnalyticsApp>();
  return app_;
}

void SimulatedMobileAnalyticsSdk::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void SimulatedMobileAnalyticsSdk::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

bool SimulatedMobileAnalyticsSdk::collection_enabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void SimulatedMobileAnalyticsSdk::LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) {
  if (!collection_enabled()) return;
  std::string line = "[mobile analytics] " + name;
  for (const auto& p : parameters) line += " " + ToText(p);
  Debug::Log(line);
}

void RecordingMobileAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  {
    std::lock_guard lock(mutex_);
    ++checks_;
  }
  // Called after the lock's scope has ended, because the base method takes the same mutex.
  SimulatedMobileAnalyticsSdk::CheckAndFixDependenciesAsync(std::move(done));
}

void RecordingMobileAnalyticsSdk::SetCollectionEnabled(bool enabled) {
  SimulatedMobileAnalyticsSdk::SetCollectionEnabled(enabled);
  std::lock_guard lock(mutex_);
  switches_.push_back(enabled);
}

void RecordingMobileAnalyticsSdk::LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) {
  std::lock_guard lock(mutex_);
  // Kept even while collection is off, tagged with the switch at this moment. Reads enabled_
  // directly because collection_enabled() would lock again.
  events_.push_back({name, parameters, enabled_});
}

std::vector<MobileAnalyticsEvent> RecordingMobileAnalyticsSdk::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}
std::vector<std::string> RecordingMobileAnalyticsSdk::sent_names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  // Uses the flag stored with each event, not the current switch: a (on), b (off), c (on) gives a,
  // c.
  for (const auto& e : events_)
    if (e.collection_enabled) names.push_back(e.name);
  return names;
}
std::vector<bool> RecordingMobileAnalyticsSdk::switches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}
int RecordingMobileAnalyticsSdk::dependency_checks() const {
  std::lock_guard lock(mutex_);
  return checks_;
}
// Leaves checks_, the collection switch and the status alone, so the check count runs on across a
// clear.
void RecordingMobileAnalyticsSdk::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
  switches_.clear();
}

}  // namespace kiln
