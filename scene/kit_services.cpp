#include "scene/kit_services.h"

namespace Vellum {

// The kit's web analytics and ad hub are not in the tree yet: no page view is sent and the hub
// answers "no ad".
void KitServices::TrackPageview(const std::string& page) {
  if (pageviewHook) pageviewHook(page);
}

bool KitServices::ShowAd(const std::string& keyword, AdFinished onFinished) {
  if (showAdHook) return showAdHook(keyword, std::move(onFinished));
  return false;
}

int KitServices::AdState() { return 0; }

}  // namespace Vellum
