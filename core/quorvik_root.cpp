#include "core/quorvik_root.h"

#include "core/ab_testing.h"
#include "core/app_config.h"
#include "core/kit_ad_hooks.h"
#include "core/saved_data.h"
#include "core/sdk_analytics_sink.h"
#include "core/sdk_debug.h"
#include "core/system_utils.h"
#include "core/web_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void QuorvikRoot::Step(const char* name) {
  if (step_listener) step_listener(name);
}

void QuorvikRoot::Awake() {
  if (instance_) {
    // A later copy: gone before it is ever updated, and nothing else happens.
    kiln::DestroyImmediate(gameObject());
    return;
  }
  adOverlay_.reset();
  for (kiln::Transform* child : transform()->children())
    if (child->gameObject()->name == AD_OVERLAY_NAME) {
      adOverlay_.reset(child);
      break;
    }
  SetOverlay(false);
  instance_.reset(this);
  kiln::DontDestroyOnLoad(gameObject());
  Init();
}

void QuorvikRoot::Init() {
  kiln::Application::SetTargetFrameRate(60);
  kiln::Debug::Log("Bundle ID: " + SystemUtils::GetBundleID() + ", platform: " + kiln::Application::platform() +
                   ", package version: " + PACKAGE_VERSION);
  AnalyticsEventSink::Set(std::make_shared<SdkAnalyticsSink>());
  KitAdHooks& ads = KitAdHooks::Get();
  Step("SavedData.Init");
  SavedData::Init();
  Step("AppConfig.Init");
  AppConfig::Init();
  Step("ABTesting.Init");
  ABTesting::Init();
  Step("AdServices.Init");
  if (ads.hub_init) ads.hub_init();
  Step("WebAnalytics.Init");
  WebAnalytics::Init();
  Step("AdsPerMinuteTracker.Init");
  if (ads.tracker_init) ads.tracker_init();
  Step("FPSTracker.Init");
  fps_tracker = FPSTracker{};
  fps_tracker.Init();
  Step("WebAnalytics.TrackPageview");
  WebAnalytics::TrackPageview("Loader");
  Step("SDKDebug.InitDebugService");
  SDKDebug::InitDebugService(ServiceName::StatsTracker);
}

void QuorvikRoot::Update() {
  if (instance_.get() != this) return;
  KitAdHooks& ads = KitAdHooks::Get();
  Step("SavedData.Update");
  SavedData::Update();
  Step("AppConfig.Update");
  AppConfig::Update();
  Step("AdServices.Update");
  if (ads.hub_update) ads.hub_update();
  Step("WebAnalytics.Update");
  WebAnalytics::Update();
  Step("AdsPerMinuteTracker.Update");
  if (ads.tracker_update) ads.tracker_update();
  Step("FPSTracker.Update");
  fps_tracker.Update();
  Step("SetOverlay");
  SetOverlay(ads.hub_state && ads.hub_state() == 4);
}

void QuorvikRoot::SetOverlay(bool active) {
  kiln::Transform* overlay = adOverlay_.get();
  if (!overlay) return;
  if (overlay->gameObject()->activeSelf() != active) overlay->gameObject()->SetActive(active);
}

void QuorvikRoot::OnApplicationPause(bool paused) {
  if (instance_.get() != this) return;
  KitAdHooks& ads = KitAdHooks::Get();
  Step("AdsPerMinuteTracker.OnApplicationQuit");
  if (ads.tracker_save) ads.tracker_save();
  Step("AdServices.OnApllicationPause");
  if (ads.hub_pause) ads.hub_pause(paused);
}

void QuorvikRoot::OnApplicationQuit() {
  if (instance_.get() != this) return;
  KitAdHooks& ads = KitAdHooks::Get();
  Step("AdsPerMinuteTracker.OnApplicationQuit");
  if (ads.tracker_save) ads.tracker_save();
  // The whole store, waited for: a clean quit never loses the last change.
  Step("SavedData.Save");
  SavedData::OnApplicationQuit();
}

void QuorvikRoot::ResetForTests() {
  instance_.reset();
  adOverlay_.reset();
  step_listener = nullptr;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::QuorvikRoot)
