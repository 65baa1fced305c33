/*
 * Provides the attribution back ends behind one replaceable slot. The simulated one keeps a small
 * state under a mutex: events are logged only after a Start that found both key and secret, and
 * while tracking is not stopped. The recording one turns calls into text lines through Add,
 * whatever the state, and tests read them back as copies. Conversion-value handlers are held
 * weakly in both, so their owner must keep them alive.
 */
#include "engine/sdk/attribution_sdk.h"

#include <charconv>

#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<AttributionSdk, SimulatedAttributionSdk> slot;
}  // namespace

std::shared_ptr<AttributionSdk> AttributionSdk::Current() { return slot.Current(); }
void AttributionSdk::Set(std::shared_ptr<AttributionSdk> sdk) { slot.Set(std::move(sdk)); }

void SimulatedAttributionSdk::StopTracking() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}
void SimulatedAttributionSdk::ResumeTracking() {
  std::lock_guard lock(mutex_);
  stopped_ = false;
}
bool SimulatedAttributionSdk::IsStopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}
void SimulatedAttributionSdk::SetApiKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Only the presence is remembered. A change after Start has no effect until the next Start.
  has_key_ = !key.empty();
}
void SimulatedAttributionSdk::SetApiSecret(const std::string& secret) {
  std::lock_guard lock(mutex_);
  has_secret_ = !secret.empty();
}
void SimulatedAttributionSdk::Start() {
  std::lock_guard lock(mutex_);
  // Worked out afresh on each call, so a Start after the key was emptied turns tracking off again.
  // The stopped flag is left alone: a stop made before Start still holds after it.
  started_ = has_key_ && has_secret_;
  Debug::Log(std::string("[attribution] ") + (started_ ? "started" : "not started: key or secret missing"));
}
void SimulatedAttributionSdk::TrackEvent(const std::string& name, const AttributionAttributes& attributes) {
  std::lock_guard lock(mutex_);
  // Events that come too early or while stopped are dropped, not queued for later.
  if (!started_ || stopped_) return;
  Debug::Log("[attribution] event " + name);
}

void SimulatedAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) {
  std::lock_guard lock(mutex_);
  if (!started_ || stopped_) return;
  Debug::Log("[attribution] ad revenue " + revenue.source + " " + std::to_string(revenue.revenue) + " " + revenue.currency);
}
void SimulatedAttributionSdk::SetConversionValueHandler(std::weak_ptr<AttributionConversionValueHandler> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}
void SimulatedAttributionSdk::UpdateConversionValue(int value) {
  // Copies the handler under the lock and calls it later without the lock, so it may call back
  // into this object. The update goes to the handler set at this moment, even if another replaces
  // it before the queue drains, and is skipped if that one has been destroyed by then.
  std::weak_ptr<AttributionConversionValueHandler> handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  MainThread::Post([handler, value] {
    if (auto h = handler.lock()) h->OnConversionValueUpdated(value);
  });
}

namespace {
// Writes the shortest text that reads back as the same double, independent of locale: 0.0125 gives
// "0.0125" and 0.00001 gives "1e-05". Such text has at most 24 characters, so the buffer suffices;
// to_chars adds no terminator, hence the end pointer.
std::string RevenueText(double value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
}  // namespace

// Takes the mutex itself, and that mutex is not recursive. Callers must call Add before taking
// their own lock, or they would deadlock.
void RecordingAttributionSdk::Add(std::string line) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(line));
}
void RecordingAttributionSdk::StopTracking() {
  Add("stop");
  std::lock_guard lock(mutex_);
  stopped_ = true;
}
void RecordingAttributionSdk::ResumeTracking() {
  Add("resume");
  std::lock_guard lock(mutex_);
  stopped_ = false;
}
bool RecordingAttributionSdk::IsStopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}
void RecordingAttributionSdk::SetApiKey(const std::string& k) {
  Add(k.empty() ? "key empty" : "key set");
  std::lock_guard lock(mutex_);
  key = k;
}
void RecordingAttributionSdk::SetApiSecret(const std::string& s) {
  Add(s.empty() ? "secret empty" : "secret set");
  std::lock_guard lock(mutex_);
  secret = s;
}
void RecordingAttributionSdk::SetSessionTimeout(int seconds) { Add("session timeout " + std::to_string(seconds)); }
void RecordingAttributionSdk::SetLimitedDataSharing(bool on) { Add(std::string("limited data sharing ") + (on ? "on" : "off")); }
void RecordingAttributionSdk::SetUnder13Tracking(bool on) { Add(std::string("under 13 ") + (on ? "on" : "off")); }
void RecordingAttributionSdk::Start() { Add("start"); }
void RecordingAttributionSdk::TrackEvent(const std::string& name, const AttributionAttributes& attributes) {
  std::string line = "event " + name;
  // The map iterates in key order, so the line does not depend on insertion order: b=2 and a=1 on
  // event "x" give "event x a=1 b=2".
  for (const auto& [k, v] : attributes) line += " " + k + "=" + v;
  Add(line);
}
void RecordingAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& r) {
  std::string line = "revenue " + r.source + " " + RevenueText(r.revenue) + " " + r.currency;
  // Fixes the order of the optional members, so equal reports give equal lines. The pointers refer
  // into `r` and are used only during this call.
  const std::pair<const char*, const std::string*> members[] = {
      {"ad_unit_id", &r.ad_unit_id},         {"ad_unit_name", &r.ad_unit_name},     {"impression_id", &r.impression_id},
      {"network_name", &r.network_name},     {"placement_name", &r.placement_name}, {"ad_type", &r.ad_type}};
  for (const auto& [name, value] : members)
    if (!value->empty()) line += std::string(" ") + name + "=" + *value;
  Add(line);
}
void RecordingAttributionSdk::SetConversionValueHandler(std::weak_ptr<AttributionConversionValueHandler> handler) {
  // Must come before the move below, which empties the argument. A handler already destroyed
  // counts as removed, just like nullptr.
  Add(handler.expired() ? "conversion handler removed" : "conversion handler set");
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}
std::shared_ptr<AttributionConversionValueHandler> RecordingAttributionSdk::handler() const {
  std::lock_guard lock(mutex_);
  return handler_.lock();
}
std::vector<std::string> RecordingAttributionSdk::events() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // rfind with position 0 matches only at the start of the line, and call order is kept.
  for (const auto& c : calls_)
    if (c.rfind("event ", 0) == 0 || c.rfind("revenue ", 0) == 0) out.push_back(c);
  return out;
}
// Drops the lines only; key, secret, stopped flag and handler stay as they were.
void RecordingAttributionSdk::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}
std::vector<std::string> RecordingAttributionSdk::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace kiln
