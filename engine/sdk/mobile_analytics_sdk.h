#pragma once
// The mobile analytics service, as the kit sees it: an asynchronous dependency check that
// answers with a status, the default application object, a collection switch, and events with
// a name and named parameters (texts, whole numbers or doubles). The simulated back end answers
// the check on the main thread (the next drain of the main-thread queue) with a settable status
// and logs each event it would send; the recording one also keeps the events for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace kiln {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

using MobileAnalyticsValue = std::variant<std::string, int64_t, double>;
struct MobileAnalyticsParameter {
  std::string name;
  MobileAnalyticsValue value;
  bool operator==(const MobileAnalyticsParameter&) const = default;
};
using MobileAnalyticsParameters = std::vector<MobileAnalyticsParameter>;
// "name=value" with doubles in their shortest round-trip form.
std::string ToText(const MobileAnalyticsParameter& parameter);

// The SDK's application object; the wrapper keeps the default one after a good check.
struct MobileAnalyticsApp {
  std::string name = "[DEFAULT]";
};

class MobileAnalyticsSdk {
 public:
  virtual ~MobileAnalyticsSdk() = default;
  // Checks (and on a device would repair) the SDK's dependencies; `done` runs later on the
  // main thread with the result.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual std::shared_ptr<MobileAnalyticsApp> DefaultInstance() = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) = 0;

  static std::shared_ptr<MobileAnalyticsSdk> Current();  // simulated until one is set
  static void Set(std::shared_ptr<MobileAnalyticsSdk> sdk);
};

class SimulatedMobileAnalyticsSdk : public MobileAnalyticsSdk {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  std::shared_ptr<MobileAnalyticsApp> DefaultInstance() override;
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) override;

  // What the next dependency checks answer (available by default).
  void SetDependencyStatus(DependencyStatus status);
  bool collection_enabled() const;

 protected:
  mutable std::mutex mutex_;
  DependencyStatus status_ = DependencyStatus::Available;
  bool enabled_ = true;
  std::shared_ptr<MobileAnalyticsApp> app_;
};

struct MobileAnalyticsEvent {
  std::string name;
  MobileAnalyticsParameters parameters;
  bool collection_enabled = true;  // the switch when the event reached the SDK
};

// The simulated service that also keeps every event (sent or not) and every switch change.
class RecordingMobileAnalyticsSdk : public SimulatedMobileAnalyticsSdk {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) override;

  std::vector<MobileAnalyticsEvent> events() const;
  // Names of the events that reached the SDK while collection was on (what it would send).
  std::vector<std::string> sent_names() const;
  std::vector<bool> switches() const;
  int dependency_checks() const;
  void Clear();

 private:
  std::vector<MobileAnalyticsEvent> events_;
  std::vector<bool> switches_;
  int checks_ = 0;
};

}  // namespace kiln
