/*
 * Brings the analytics service up in stages and passes events through one gate. BeginStartup asks
 * for the dependency check; its callback either marks start-up as failed or arms the polling that
 * Update drives, and CheckStartup then fixes the collection switch and empties the queue. LogEvent
 * is where an event is sent, dropped or held, depending on initialized and failed. This state is
 * static, so events can be logged before the component exists in a scene.
 */
#include "core/mobile_analytics_wrapper.h"

#include "core/analytics_counts.h"
#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/time_utils.h"
#include "core/web_analytics.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void MobileAnalyticsWrapper::Start() {
  kiln::DontDestroyOnLoad(gameObject());
  BeginStartup();
}

void MobileAnalyticsWrapper::Update() {
  if (!waiting_for_config) return;
  // The delta is in seconds, so it is multiplied by 1000 to count down in milliseconds. With 1000
  // ms left and frames of 0.25 s, the fourth frame reaches 0 and runs the check.
  poll_countdown_ms -= static_cast<double>(TimeUtils::capped_unscaled_delta_time()) * 1000.0;
  if (poll_countdown_ms > 0) return;
  CheckStartup();
}

void MobileAnalyticsWrapper::BeginStartup() {
  kiln::Debug::Log("MobileAnalyticsWrapper: starting the mobile analytics service");
  kiln::MobileAnalyticsSdk::Current()->CheckAndFixDependenciesAsync(&OnDependencyCheck);
}

void MobileAnalyticsWrapper::OnDependencyCheck(kiln::DependencyStatus status) {
  dependency_status = status;
  if (status != kiln::DependencyStatus::Available) {
    kiln::Debug::LogError(std::string("MobileAnalyticsWrapper: could not resolve the mobile analytics dependencies: ") +
                          kiln::DependencyStatusName(status));
    // Start-up never finishes: the events held so far, and all later ones, are dropped.
    failed = true;
    if (!held.empty()) {
      kiln::Debug::LogWarning("MobileAnalyticsWrapper: " + std::to_string(held.size()) +
                              " held events dropped; the service did not start");
      // The warning above covers later events too, so LogEvent stays quiet. When nothing was held
      // the flag stays false, and the first event dropped later writes the one log line.
      failure_logged = true;
    }
    held.clear();
    return;
  }
  app = kiln::MobileAnalyticsSdk::Current()->DefaultInstance();
  // A good check that arrives after start-up only refreshes app; polling is not armed again.
  if (initialized) return;
  waiting_for_config = true;
  poll_countdown_ms = 0;
  // Checks at once, so a configuration that is already loaded costs no delay. Otherwise
  // CheckStartup sets the countdown and Update takes over.
  CheckStartup();
}

void MobileAnalyticsWrapper::CheckStartup() {
  if (initialized) {
    waiting_for_config = false;
    return;
  }
  if (AppConfig::state != AppConfig::STATE_LOADED) {
    poll_countdown_ms = TASK_DELAY_TIME;
    return;
  }
  waiting_for_config = false;
  // The sending rules are asked only after the configuration has loaded, and the answer is stored:
  // Send tests the stored flag, not the rules, for each event.
  analytics_enabled = WebAnalytics::CanSendEvent();
  kiln::MobileAnalyticsSdk::Current()->SetCollectionEnabled(analytics_enabled);
  kiln::Debug::Log(std::string("MobileAnalyticsWrapper: mobile analytics started, collection ") +
                   (analytics_enabled ? "on" : "off"));
  initialized = true;
  // The held events in the order they were made.
  std::deque<HeldEvent> queue;
  // The swap leaves held empty before anything is sent, so the loop walks a local queue that no
  // LogEvent call can change.
  queue.swap(held);
  for (const HeldEvent& e : queue) Send(e.name, e.parameters);
}

void MobileAnalyticsWrapper::Send(const std::string& name, const kiln::MobileAnalyticsParameters& parameters) {
  // Direct and held events both pass here, so with collection off both are dropped without a log
  // line.
  if (analytics_enabled) kiln::MobileAnalyticsSdk::Current()->LogEvent(name, parameters);
}

void MobileAnalyticsWrapper::LogEvent(const std::string& name, const kiln::MobileAnalyticsParameters& parameters) {
  if (initialized) {
    Send(name, parameters);
    return;
  }
  if (failed) {
    if (!failure_logged) {
      kiln::Debug::LogWarning("MobileAnalyticsWrapper: events are dropped; the service did not start");
      failure_logged = true;
    }
    return;
  }
  // Start-up is still undecided. The name and parameters wait here until CheckStartup sends them
  // or a failed dependency check clears them.
  held.push_back({name, parameters});
}

void MobileAnalyticsWrapper::TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                                        double value) {
  // Every call shares one event name; the category, action, label and value travel as parameters.
  LogEvent(CUSTOM_EVENT_NAME, {{"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

void MobileAnalyticsWrapper::TrackGenericEvent(const std::string& name) {
  // Returns before LogEvent, so a generic event made before start-up finishes is not held for
  // later.
  if (!initialized) return;
  LogEvent(name, {});
}

void MobileAnalyticsWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                                    const std::string& count, const ImpressionData* impression) {
  kiln::MobileAnalyticsParameters parameters = {{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", count}};
  // Without impression data the event still goes out, with just the network, type and count.
  if (impression) {
    parameters.push_back({"ad_platform", impression->ad_platform});
    parameters.push_back({"ad_source", impression->ad_source});
    parameters.push_back({"ad_unit_name", impression->ad_unit_name});
    parameters.push_back({"ad_format", impression->ad_format});
    parameters.push_back({"currency", std::string("USD")});  // every impression record here is in USD
    parameters.push_back({"revenue", impression->value});
  }
  LogEvent("ad_finished", parameters);
  TrackAdImpressionMilestoneEvents(count);
}

void MobileAnalyticsWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
  // IsMilestone is tested first because the result of Parse is dereferenced without a check. The
  // name is built from the parsed number: if 10 is a milestone, the count "10" gives
  // "ad_finished_10".
  if (AnalyticsCounts::IsMilestone(count)) LogEvent("ad_finished_" + std::to_string(*AnalyticsCounts::Parse(count)), {});
}

void MobileAnalyticsWrapper::TrackAdImpressionDay(const std::string& day) { LogEvent("ad_impression_day", {{"day", day}}); }

void MobileAnalyticsWrapper::TrackAdFirst24hImpressions(int days_since_install, const std::string& count) {
  // Day 0 passes and day 1 is already too late.
  if (days_since_install > 0) return;
  if (AnalyticsCounts::IsFirstDayMilestone(count))
    LogEvent("ad_finished_24h_" + std::to_string(*AnalyticsCounts::Parse(count)), {});
}

void MobileAnalyticsWrapper::ResetForTests() {
  dependency_status = kiln::DependencyStatus::UnavailableOther;
  app.reset();
  analytics_enabled = false;
  initialized = false;
  failed = false;
  failure_logged = false;
  waiting_for_config = false;
  poll_countdown_ms = 0;
  held.clear();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::MobileAnalyticsWrapper)
QUORVIK_KIT_SERVICE(MobileAnalyticsWrapper, {.name = "MobileAnalyticsWrapper", .order = 500,
                                             .reset = [] { Quorvik::MobileAnalyticsWrapper::ResetForTests(); }})
