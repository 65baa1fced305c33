/*
 * Turns each counted ad show into a run of events for the attribution and mobile analytics
 * wrappers. TrackAdImpressions filters the event, raises the stored total and passes it as text to
 * the impression step and then to the day step. The revenue part needs an impression record, and
 * the day step needs a first launch time. The two address helpers are separate and keep no state.
 */
#include "core/analytics_helper.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>

#include "core/attribution_wrapper.h"
#include "core/mobile_analytics_wrapper.h"
#include "core/saved_data.h"
#include "core/uri.h"
#include "core/url_encoding.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/sdk/attribution_sdk.h"

namespace Quorvik {

void AnalyticsHelper::TrackAdImpressions(const std::string& ad_network_title, const std::optional<std::string>& ad_event_type,
                                         const std::shared_ptr<AdLocation>& ad_location, const std::string& ad_type,
                                         const ImpressionData* impression_data) {
  if (ad_type == "panel" || !ad_event_type) return;
  if (*ad_event_type != "show") return;
  try {
    int count = SavedData::GetInt(TOTAL_ADS_FINISHED_KEY, 0) + 1;
    // Stored before any reporting, so a report that throws still leaves the show counted. A stored
    // 9 becomes 10, and both steps receive "10".
    SavedData::SetInt(TOTAL_ADS_FINISHED_KEY, count);
    // A show is reported whatever its location (none is used here).
    TrackAdImpressionEvent(ad_network_title, ad_type, std::to_string(count), impression_data);
    TrackAdDayImpressionEvents(std::to_string(count));
  } catch (const std::exception& e) {
    kiln::Debug::LogWarning(std::string("AnalyticsHelper.TrackAdImpressions: ") + e.what());
  } catch (...) {
  }
}

void AnalyticsHelper::TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                                             const std::string& count, const ImpressionData* impression) {
  AttributionWrapper::TrackAdImpressionEvent(ad_network_title, ad_type, count);
  MobileAnalyticsWrapper::TrackAdImpressionEvent(ad_network_title, ad_type, count, impression);
  // The plain impression has already gone to both wrappers; without a record just the revenue
  // events are left out.
  if (!impression) return;
  // Through the wrapper like every other event, so that it waits for start-up and obeys the
  // collection switch.
  MobileAnalyticsWrapper::LogEvent("ad_impression", {{"ad_platform", impression->ad_platform},
                                                     {"ad_source", impression->ad_source},
                                                     {"ad_unit_name", impression->ad_unit_name},
                                                     {"ad_format", impression->ad_format},
                                                     {"currency", impression->currency},
                                                     {"value", impression->value}});
  kiln::AttributionAdRevenue revenue;
  revenue.source = impression->ad_platform;
  revenue.currency = impression->currency;
  revenue.revenue = impression->value;
  revenue.ad_unit_id = impression->ad_unit_id;
  revenue.ad_unit_name = impression->ad_unit_name;
  revenue.impression_id = impression->impression_id;
  revenue.network_name = impression->ad_source;
  revenue.placement_name = impression->ad_placement;
  revenue.ad_type = impression->ad_format;
  kiln::AttributionSdk::Current()->TrackAdRevenue(revenue);
}

void AnalyticsHelper::TrackAdDayImpressionEvents(const std::string& count) {
  double first_launch = SavedData::first_launch_timestamp;
  if (!(first_launch > 0)) return;
  double now = std::chrono::duration<double>(kiln::Time::Now().time_since_epoch()).count();
  double days_exact = std::trunc((now - first_launch) / 86400.0);
  // Bounds the value before the cast, which is undefined outside the range of int; NaN fails the
  // first test. 90000 seconds since the first launch give 1.04, cut to day 1. A clock half a day
  // behind still gives day 0, since -0.5 is cut to -0.0, while two days behind gives -2 and stops.
  if (!(days_exact >= 0) || days_exact > 1e9) return;
  int days = static_cast<int>(days_exact);
  AttributionWrapper::TrackAdFirst24hImpressions(days, count);
  MobileAnalyticsWrapper::TrackAdImpressionDay(std::to_string(days));
  MobileAnalyticsWrapper::TrackAdFirst24hImpressions(days, count);
}

std::string AnalyticsHelper::GetStartOfQueryParameter(const std::string& url) {
  std::string query;
  if (std::optional<Uri> uri = Uri::Parse(url)) {
    query = uri->query;
  } else {
    // Not an absolute address: its query is whatever follows the first "?" (before any "#").
    size_t q = url.find('?');
    // Without a "#" the length comes out huge and substr stops at the end of the text. "a?b=1#c"
    // gives "?b=1"; the kept "?" tells a bare "?" from no query at all.
    if (q != std::string::npos) query = url.substr(q, url.find('#', q) - q);
  }
  if (query.empty()) return "?";
  if (query == "?") return "";
  return "&";
}

void AnalyticsHelper::AppendAdSourceParameterToURL(std::string& url, const ImpressionData* impression_data) {
  if (!impression_data || url.empty()) return;
  std::string source =
      impression_data->ad_source.empty() ? "unknown" : UrlEncoding::EncodeQueryValue(impression_data->ad_source);
  // The joining mark is worked out from the address before it grows: with source x, "a?b=1"
  // becomes "a?b=1&ad_source=x".
  url = url + GetStartOfQueryParameter(url) + "ad_source=" + source;
}

}  // namespace Quorvik
