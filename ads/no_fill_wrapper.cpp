/*
 * Answers each show request with false and, at a limited rate, logs which location's keyword went
 * unfilled.
 */
#include "ads/no_fill_wrapper.h"

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {

bool NoFillWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  const float now = kiln::Time::unscaledTime();
  // The test is strict: after a line at 12.0 s, a call at exactly 22.0 s is still silent.
  if (nextEventAvailableAt < now && eventsPerSession < MAX_EVENTS_PER_SESSION) {
    auto location = ad ? ad->location() : nullptr;
    const std::string keyword = location ? location->keyword_text() : std::string();
    kiln::Debug::Log("NoFillWrapper::ShowAd Tracking event No Fill for '" + keyword + "' location");
    nextEventAvailableAt = now + static_cast<float>(EVENT_TIMEOUT);
    eventsPerSession += 1;
  }
  return false;
}

}  // namespace Quorvik
