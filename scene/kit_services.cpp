/*
 * Forwards page views and ad requests to the kit's analytics and ad hub unless a test hook is set,
 * which then answers alone; AdState has no hook and reads the hub directly.
 */
#include "scene/kit_services.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/web_analytics.h"

namespace Vellum {

void KitServices::TrackPageview(const std::string& page) {
  if (pageviewHook) {
    pageviewHook(page);
    return;
  }
  Quorvik::WebAnalytics::TrackPageview(page);
}

bool KitServices::ShowAd(const std::string& keyword, AdFinished onFinished) {
  if (showAdHook) return showAdHook(keyword, std::move(onFinished));
  return Quorvik::AdServices::ShowAd(Quorvik::AdLocationKeyword(keyword), std::move(onFinished));
}

int KitServices::AdState() { return Quorvik::AdServices::state; }

}  // namespace Vellum
