/*
 * Polls the app configuration and the ad services until both are ready, then builds one row per
 * listed ad and keeps the rows current. ContentAds::Update drives it: while waiting_for_app_config
 * is set it writes a status line, and it refreshes the existing rows on each call. AdServiceData
 * turns the state of one ad into a title, a button label and a colour, and passes a show request
 * to the ad's service.
 */
#include "testertools/content_ads.h"

#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "core/app_config.h"
#include "testertools/number_format.h"

namespace Quorvik {

namespace {
std::string TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdServiceData::Init(std::shared_ptr<AdData> ad) {
  ad_data = std::move(ad);
  Refresh();
}

void AdServiceData::Refresh() {
  if (!ad_data) return;
  const AdData& a = *ad_data;
  auto service = a.service();
  bool unlimited = a.max_attempts < 0;
  std::string max = unlimited ? "unlimited" : std::to_string(a.max_attempts);
  // A negative attempt counts as none used: with a maximum of 3, attempt -1 leaves 3 and attempt 1
  // leaves 2. A negative maximum means no limit.
  std::string left = unlimited ? "unlimited" : std::to_string(a.attempt < 0 ? a.max_attempts : a.max_attempts - a.attempt);
  std::string next;
  // The wait is given as zero while loading or loaded, as the preload timeout while attempts
  // remain, and as the next session once they are used up.
  if (a.state == AdData::STATE_LOADING || a.state == AdData::STATE_LOADED)
    next = "0.00s";
  else if (unlimited || a.max_attempts - a.attempt > 0)
    next = FormatUpToTwoDecimals(a.preload_timeout, true) + "s";
  else
    next = "next session";
  title = (service ? service->title : "") + ", type: " + a.type + ", max load attempts: " + max +
          ", loads left: " + left + ", next load: " + next + ".";
  if (a.state == AdData::STATE_LOADED) {
    button_text = "Loaded";
    button_color = kiln::Color(0, 1, 0, 1);
  } else if (a.state == AdData::STATE_LOADING) {
    button_text = "Loading";
    button_color = kiln::Color(1, 0.92f, 0.016f, 1);
  } else {
    button_text = "Empty";
    button_color = kiln::Color(1, 1, 1, 1);
  }
}

void AdServiceData::ShowAd() {
  if (!ad_data || ad_data->state != AdData::STATE_LOADED) return;
  auto service = ad_data->service();
  if (!service || !service->ShowAd(ad_data)) return;
  // The service becomes the active one after it has accepted the ad; a refused show leaves
  // active_service unchanged.
  AdServices::active_service = service;
  service->location_showing = ad_data->location();
}

void ContentAds::UpdateLastAdInfo(const std::string& info) {
  last_ad_info = info;
  if (txtLastAdInfo) txtLastAdInfo->text = info;
}

void ContentAds::UpdateInfo() {
  consent_age_info = "Age over kids protection limit: " + TrueFalse(AdServices::age_over_kids_protection_limit) +
                     "\nConsent to collect data: " + TrueFalse(AdServices::consent_to_collect_data);
  if (txtConsentAgeInfo) txtConsentAgeInfo->text = consent_age_info;
}

void ContentAds::EnableAds() {
  if (AdServices::state != AdServices::STATE_DISABLED) return;
  AdServices::state = AdServices::STATE_LOADING_CONFIG;
}

void ContentAds::Update() {
  if (waiting_for_app_config) {
    switch (AppConfig::state.load()) {
      case AppConfig::STATE_LOADING: status = "Loading AppConfig..."; break;
      case AppConfig::STATE_LOADED:
        if (AdServices::state == AdServices::STATE_ENABLED) {
          status.clear();
          UpdateInfo();
          for (const auto& ad : AdServices::unique_ads) {
            auto service = ad ? ad->service() : nullptr;
            // Ads of the no-fill service get no row, while an ad that has no service is still
            // listed, with an empty service title.
            if (!ad || (service && service->service_id == AdService::SERVICE_NO_FILL)) continue;
            auto row = std::make_shared<AdServiceData>();
            row->Init(ad);
            ad_service_data.push_back(row);
          }
          // Ends the polling, so the rows are built once; the cleared status still reaches
          // txtStatus below.
          waiting_for_app_config = false;
        } else {
          status = AdServices::state == AdServices::STATE_DISABLED ? "Ad services are disabled." : "Loading ad services";
        }
        break;
      case AppConfig::STATE_FAILED: status = "Failed to load AppConfig."; break;
      default: status = "AppConfig is disabled."; break;
    }
    if (txtStatus) txtStatus->text = status;
  }
  for (const auto& row : ad_service_data) row->Refresh();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentAds)
