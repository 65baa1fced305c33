/*
 * Holds the one process-wide event sink behind a mutex and supplies the recording one. Current
 * hands out shared ownership, so a caller can go on logging to its sink, outside the slot's lock,
 * after Set has replaced it. The recorder guards its list with a mutex of its own.
 */
#include "core/analytics_event_sink.h"

#include "engine/platform/debug.h"

namespace Quorvik {
namespace {

struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<AnalyticsEventSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

SinkSlot& Slot() {
  static SinkSlot* slot = new SinkSlot;  // never destroyed: events may come late at exit
  return *slot;
}

}  // namespace

std::shared_ptr<AnalyticsEventSink> AnalyticsEventSink::Current() {
  std::lock_guard lock(Slot().mutex);
  return Slot().sink;
}

void AnalyticsEventSink::Set(std::shared_ptr<AnalyticsEventSink> sink) {
  std::lock_guard lock(Slot().mutex);
  // The replaced sink may be destroyed here with the lock held, so a sink's destructor must not
  // call Current or Set.
  Slot().sink = sink ? std::move(sink) : std::make_shared<RecordingAnalyticsSink>();
}

void RecordingAnalyticsSink::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  std::string line = "Analytics event (not sent, no analytics service yet): " + name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  kiln::Debug::Log(line);
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters});
}

std::vector<AnalyticsEvent> RecordingAnalyticsSink::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void RecordingAnalyticsSink::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace Quorvik
