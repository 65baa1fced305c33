/*
 * Tracks one ad's load state and spaces its retries. A service reports through SetStartedLoading,
 * SetLoaded and SetFailedToLoad, each of which rewrites the state with the timer or the attempt
 * count. The hub counts preload_timeout down: while loading it is the time limit, after a failure
 * the wait before the next try.
 */
#include "ads/ad_data.h"

#include "ads/ad_location.h"
#include "ads/ad_service.h"

namespace Quorvik {

AdData::AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
               std::shared_ptr<AdLocation> ad_location)
    : ad_network_id(ad_network_id),
      ad_location(ad_location),
      key(std::move(key)),
      key_no_comp(std::move(key_no_comp)),
      type(std::move(type)) {}

void AdData::SetAdService(const std::shared_ptr<AdService>& service) {
  ad_service = service;
  SetMaxAttempts();
}

// Types without a limit here, such as static or playable, keep -1, which CanLoadAd reads as
// unlimited.
void AdData::SetMaxAttempts() {
  auto s = service();
  if (!s) return;
  if (type == TYPE_INTERSTITIAL) max_attempts = s->max_interstitial_attempts;
  else if (type == TYPE_INTERSTITIAL_VIDEO) max_attempts = s->max_interstitial_video_attempts;
  else if (type == TYPE_VIDEO) max_attempts = s->max_rewarded_video_attempts;
  else if (type == TYPE_PANEL) max_attempts = s->max_panel_attempts;
  else if (type == TYPE_BANNER) max_attempts = s->max_banner_attempts;
}

void AdData::SetStartedLoading() {
  state = STATE_LOADING;
  preload_timeout = LOAD_TIMEOUT;
}

void AdData::SetLoaded() {
  state = STATE_LOADED;
  attempt = -1;
}

// A new ad waits 3 s after its first failure; one that had loaded goes from -1 to 0 and may retry
// at once.
void AdData::SetFailedToLoad() {
  state = STATE_EMPTY;
  attempt += 1;
  preload_timeout = GetTimeoutLenght(attempt);
}

// Doubles from 3: n = 1, 2, 3 gives 3, 6, 12 seconds.
int AdData::GetTimeoutLenght(int n) {
  if (n <= 0) return 0;
  int seconds = DEFAULT_TIMEOUT_LENGHT;
  for (int i = 1; i < n && seconds < (1 << 29); ++i) seconds *= 2;  // capped well below overflow
  return seconds;
}

}  // namespace Quorvik
