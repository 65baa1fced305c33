#pragma once
// AnalyticsHelper: the switchboard through which the ad services report the ads they track. It
// counts shown ads in saved data ("total_ads_finished"), fans every shown ad out to the
// attribution and mobile analytics wrappers with its revenue and the day-since-install
// milestones, and appends the ad's source network to an ad tracking address.
#include <memory>
#include <optional>
#include <string>

#include "core/impression_data.h"

namespace Quorvik {

class AdLocation;

class AnalyticsHelper {
 public:
  static constexpr const char* TOTAL_ADS_FINISHED_KEY = "total_ads_finished";

  // For every tracked ad event ("request", "show", "click", "finished" ...). Only "show" of a
  // type other than "panel" counts and reports; a null event type does nothing. The location is
  // not used (a show without one is reported like any other). Never throws.
  static void TrackAdImpressions(const std::string& ad_network_title, const std::optional<std::string>& ad_event_type,
                                 const std::shared_ptr<AdLocation>& ad_location, const std::string& ad_type,
                                 const ImpressionData* impression_data);

  // Appends "ad_source=" + the record's percent-encoded source ("unknown" when empty) after "?",
  // "&" or nothing as the address needs. Unchanged for a null record or an empty address.
  static void AppendAdSourceParameterToURL(std::string& url, const ImpressionData* impression_data);

  // The steps of a shown ad; public for the ad services' tests.
  static void TrackAdImpressionEvent(const std::string& ad_network_title, const std::string& ad_type,
                                     const std::string& count, const ImpressionData* impression_data);
  static void TrackAdDayImpressionEvents(const std::string& count);
  // "?" for an address without a query, "" when the query is exactly "?", else "&".
  static std::string GetStartOfQueryParameter(const std::string& url);
};

}  // namespace Quorvik
