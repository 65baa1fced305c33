/*
 * Starts the attribution SDK and forwards named events to it, keeping its state in statics so that
 * callers need no component. Init has to succeed before an event can go out, since TrackEvent
 * drops whatever arrives while initialized is false. The component's Update only drives the
 * delayed first_open event through Tick. Ad counts arrive as text, and a milestone count adds an
 * event whose name carries the number.
 */
#include "core/attribution_wrapper.h"

#include "core/analytics_counts.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {
namespace {

class ConversionValueHandler : public kiln::AttributionConversionValueHandler {
 public:
  void OnConversionValueUpdated(int value) override { AttributionWrapper::OnConversionValueUpdated(value); }
};

}  // namespace

void AttributionWrapper::Init(const std::string& key, const std::string& secret) {
  if (initialized) return;
  auto sdk = kiln::AttributionSdk::Current();
  if (!sdk->ObjectPresent()) {
    kiln::Debug::LogError("AttributionWrapper.Init: the attribution SDK's object is missing");
    initialized = false;
    return;
  }
  // The flag stays false here, so a later Init with both values can still start the service.
  if (key.empty() || secret.empty()) {
    initialized = false;
    sdk->StopTracking();
    return;
  }
  sdk->SetSessionTimeout(SESSION_TIMEOUT);
  // An earlier call without a key or secret leaves tracking stopped, so it has to be resumed
  // before Start.
  if (sdk->IsStopped()) sdk->ResumeTracking();
  sdk->SetApiKey(key);
  sdk->SetApiSecret(secret);
  sdk->SetLimitedDataSharing(true);
  sdk->SetUnder13Tracking(true);
  if (!handler) handler = std::make_shared<ConversionValueHandler>();
  sdk->SetConversionValueHandler(handler);
  sdk->Start();
  // Set before AppOpenEvent, because TrackEvent would drop app_open while the flag is false.
  initialized = true;
  kiln::Debug::Log("AttributionWrapper: attribution service started");
  AppOpenEvent();
}

void AttributionWrapper::Update() { Tick(kiln::Time::deltaTime()); }

void AttributionWrapper::Tick(double delta_time) {
  if (!initialized) return;
  // The test precedes the subtraction and needs a value below zero. With 1 s frames the countdown
  // stands at 0 after five ticks and at -1 after the sixth, so the seventh sends the event.
  if (!first_open_tracked && SavedData::first_run && first_open_timeout < 0) {
    FirstAppOpenEvent();
    return;
  }
  first_open_timeout -= delta_time;
}

void AttributionWrapper::AppOpenEvent() { TrackEvent("app_open"); }

void AttributionWrapper::FirstAppOpenEvent() {
  TrackEvent("first_open");
  // An event dropped before Init must not count as sent, or Tick would never send first_open.
  if (initialized) first_open_tracked = true;
}

void AttributionWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                                const std::string& count) {
  if (!initialized) return;
  TrackEvent("ad_finished", {{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", count}});
  TrackAdImpressionMilestoneEvents(count);
}

void AttributionWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
  // The parsed count is dereferenced untested, so IsMilestone must accept only texts that Parse
  // can read.
  if (AnalyticsCounts::IsMilestone(count)) TrackEvent("ad_finished_" + std::to_string(*AnalyticsCounts::Parse(count)));
}

void AttributionWrapper::TrackAdFirst24hImpressions(int days_since_install, const std::string& count) {
  if (days_since_install > 0) return;
  if (AnalyticsCounts::IsFirstDayMilestone(count))
    TrackEvent("ad_finished_24h_" + std::to_string(*AnalyticsCounts::Parse(count)));
}

void AttributionWrapper::TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
  if (!initialized) return;
  kiln::AttributionSdk::Current()->TrackEvent(name, attributes);
}

void AttributionWrapper::OnConversionValueUpdated(int value) {
  kiln::Debug::Log("AttributionWrapper: conversion value updated to " + std::to_string(value));
}

void AttributionWrapper::ResetForTests() {
  initialized = false;
  first_open_tracked = false;
  first_open_timeout = FIRST_OPEN_TIMEOUT;
  handler.reset();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::AttributionWrapper)
QUORVIK_KIT_SERVICE(AttributionWrapper, {.name = "AttributionWrapper", .order = 200, .reset = [] { Quorvik::AttributionWrapper::ResetForTests(); }})
