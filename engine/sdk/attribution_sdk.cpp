#include "engine/sdk/attribution_sdk.h"

#include "engine/platform/debug.h"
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
  has_key_ = !key.empty();
}
void SimulatedAttributionSdk::SetApiSecret(const std::string& secret) {
  std::lock_guard lock(mutex_);
  has_secret_ = !secret.empty();
}
void SimulatedAttributionSdk::Start() {
  std::lock_guard lock(mutex_);
  started_ = has_key_ && has_secret_;
  Debug::Log(std::string("[attribution] ") + (started_ ? "started" : "not started: key or secret missing"));
}
void SimulatedAttributionSdk::TrackEvent(const std::string& name, const AttributionAttributes& attributes) {
  std::lock_guard lock(mutex_);
  if (!started_ || stopped_) return;
  Debug::Log("[attribution] event " + name);
}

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
  for (const auto& [k, v] : attributes) line += " " + k + "=" + v;
  Add(line);
}
std::vector<std::string> RecordingAttributionSdk::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace kiln
