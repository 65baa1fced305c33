#pragma once
// Where the kit's own services send their mobile-analytics events. The analytics wrappers
// install the real sink once they exist; until then a recording stand-in keeps the events (and
// logs each one), so tests and the tester tools can see what would have been sent.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Quorvik {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsEventSink {
 public:
  virtual ~AnalyticsEventSink() = default;
  virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;

  // The installed sink; a RecordingAnalyticsSink until one is set. nullptr puts a fresh
  // recording stand-in back.
  static std::shared_ptr<AnalyticsEventSink> Current();
  static void Set(std::shared_ptr<AnalyticsEventSink> sink);
};

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
};

// Keeps every event in order. Safe from any thread.
class RecordingAnalyticsSink : public AnalyticsEventSink {
 public:
  void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  std::vector<AnalyticsEvent> events() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace Quorvik
