#pragma once
// The mobile analytics service, as the kit sees it: a collection switch and events with a name
// and named parameters (kept as text). The simulated back end logs each event it would send;
// the recording one keeps them for tests.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kiln {

using MobileAnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class MobileAnalyticsSdk {
 public:
  virtual ~MobileAnalyticsSdk() = default;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) = 0;

  static std::shared_ptr<MobileAnalyticsSdk> Current();  // simulated until one is set
  static void Set(std::shared_ptr<MobileAnalyticsSdk> sdk);
};

class SimulatedMobileAnalyticsSdk : public MobileAnalyticsSdk {
 public:
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) override;

 private:
  std::mutex mutex_;
  bool enabled_ = true;
};

struct MobileAnalyticsEvent {
  std::string name;
  MobileAnalyticsParameters parameters;
};

class RecordingMobileAnalyticsSdk : public MobileAnalyticsSdk {
 public:
  void SetCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const MobileAnalyticsParameters& parameters) override;
  std::vector<MobileAnalyticsEvent> events() const;
  bool collection_enabled() const;

 private:
  mutable std::mutex mutex_;
  std::vector<MobileAnalyticsEvent> events_;
  bool enabled_ = true;
};

}  // namespace kiln
