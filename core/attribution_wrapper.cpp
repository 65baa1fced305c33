#include "core/attribution_wrapper.h"

#include "core/kit_service.h"
#include "engine/platform/debug.h"
#include "engine/sdk/attribution_sdk.h"

namespace Quorvik {

void AttributionWrapper::Init(const std::string& key, const std::string& secret) {
  if (initialized) return;
  auto sdk = kiln::AttributionSdk::Current();
  if (!sdk->ObjectPresent()) {
    kiln::Debug::LogError("AttributionWrapper.Init: the attribution SDK's object is missing");
    initialized = false;
    return;
  }
  if (key.empty() || secret.empty()) {
    initialized = false;
    sdk->StopTracking();
    return;
  }
  sdk->SetSessionTimeout(SESSION_TIMEOUT);
  if (sdk->IsStopped()) sdk->ResumeTracking();
  sdk->SetApiKey(key);
  sdk->SetApiSecret(secret);
  sdk->SetLimitedDataSharing(true);
  sdk->SetUnder13Tracking(true);
  sdk->Start();
  initialized = true;
  kiln::Debug::Log("AttributionWrapper: attribution service started");
  AppOpenEvent();
}

void AttributionWrapper::AppOpenEvent() { TrackEvent("app_open"); }

void AttributionWrapper::TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
  if (!initialized) return;
  kiln::AttributionSdk::Current()->TrackEvent(name, attributes);
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(AttributionWrapper, {.name = "AttributionWrapper", .order = 200, .reset = [] { Quorvik::AttributionWrapper::ResetForTests(); }})
