/*
 * Drives the kit's services from one surviving scene object. The first Awake claims the shared
 * instance and runs each service's init hook in table order; Update then runs the update hooks
 * every frame and matches the overlay to the ad hub's state. Pause and quit run their hooks in
 * reverse order. Frame, pause and quit callbacks do nothing on an object that is not the claimed
 * instance.
 */
#include "core/quorvik_root.h"

#include "core/kit_service.h"
#include "core/sdk_analytics_sink.h"
#include "core/sdk_debug.h"
#include "core/system_utils.h"
#include "core/web_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"

namespace Quorvik {

void QuorvikRoot::Step(const char* service, const char* step) {
  // Called before the hook runs, so the last name heard is the step in progress. A null step gives
  // the bare name, as with "SetOverlay".
  if (step_listener) step_listener(step ? std::string(service) + "." + step : std::string(service));
}

void QuorvikRoot::Awake() {
  if (instance_) {
    // A later copy: gone before it is ever updated, and nothing else happens.
    kiln::DestroyImmediate(gameObject());
    return;
  }
  adOverlay_.reset();
  // Searches direct children only. Without a match the reference stays empty and SetOverlay does
  // nothing.
  for (kiln::Transform* child : transform()->children())
    if (child->gameObject()->name == AD_OVERLAY_NAME) {
      adOverlay_.reset(child);
      break;
    }
  SetOverlay(false);
  // Must precede Init: the FPSTracker hook finds its tracker through instance() and would skip its
  // setup on null.
  instance_.reset(this);
  kiln::DontDestroyOnLoad(gameObject());
  Init();
}

void QuorvikRoot::Init() {
  kiln::Application::SetTargetFrameRate(60);
  kiln::Debug::Log("Bundle ID: " + SystemUtils::GetBundleID() + ", platform: " + kiln::Application::platform() +
                   ", package version: " + PACKAGE_VERSION);
  // Set before any service starts, because SavedData's init may already log a recovery event
  // through the current sink.
  AnalyticsEventSink::Set(std::make_shared<SdkAnalyticsSink>());
  for (const KitService& service : KitServices::All()) {
    if (!service.init) continue;
    Step(service.name, "Init");
    service.init();
  }
  Step("WebAnalytics", "TrackPageview");
  WebAnalytics::TrackPageview("Loader");
  Step("SDKDebug", "InitDebugService");
  SDKDebug::InitDebugService(ServiceName::StatsTracker);
}

void QuorvikRoot::Update() {
  if (instance_.get() != this) return;
  for (const KitService& service : KitServices::All()) {
    if (!service.update) continue;
    Step(service.name, "Update");
    service.update();
  }
  Step("SetOverlay", nullptr);
  // Runs after the update hooks, so the overlay follows the state they leave in this same frame.
  SetOverlay(AdServicesShowing());
}

bool QuorvikRoot::AdServicesShowing() {
  std::optional<KitService> hub = KitServices::Find(AD_HUB_SERVICE);
  // An unregistered hub, or one without a state hook, counts as no ad showing.
  return hub && hub->state && hub->state() == AD_HUB_SHOWING_AD;
}

void QuorvikRoot::SetOverlay(bool active) {
  kiln::Transform* overlay = adOverlay_.get();
  if (!overlay) return;
  // Update calls this every frame, so SetActive is reached only when the state changes.
  if (overlay->gameObject()->activeSelf() != active) overlay->gameObject()->SetActive(active);
}

// Pause and quit walk the table backwards: the saved data, started first, writes last, after
// every other service (the ads-per-minute tracker first) has put its state into it.
void QuorvikRoot::OnApplicationPause(bool paused) {
  if (instance_.get() != this) return;
  std::vector<KitService> services = KitServices::All();
  for (auto it = services.rbegin(); it != services.rend(); ++it) {
    if (!it->pause) continue;
    Step(it->name, "Pause");
    it->pause(paused);
  }
}

void QuorvikRoot::OnApplicationQuit() {
  if (instance_.get() != this) return;
  std::vector<KitService> services = KitServices::All();
  for (auto it = services.rbegin(); it != services.rend(); ++it) {
    if (!it->quit) continue;
    Step(it->name, "Quit");
    it->quit();
  }
}

void QuorvikRoot::ResetForTests() {
  // Drops the references without destroying the object; the next Awake can then claim the
  // instance.
  instance_.reset();
  adOverlay_.reset();
  step_listener = nullptr;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::QuorvikRoot)

namespace {
// The root's own frame-rate sampler is a service like the others.
Quorvik::FPSTracker* RootTracker() {
  Quorvik::QuorvikRoot* root = Quorvik::QuorvikRoot::instance();
  return root ? &root->fps_tracker : nullptr;
}
}  // namespace

// Order 700 starts this after SavedData at 100.
QUORVIK_KIT_SERVICE(FPSTracker, {.name = "FPSTracker",
                                 .order = 700,
                                 .init =
                                     [] {
                                       // Assigning a fresh tracker first discards samples from an
                                       // earlier Init.
                                       if (Quorvik::FPSTracker* t = RootTracker()) {
                                         *t = Quorvik::FPSTracker{};
                                         t->Init();
                                       }
                                     },
                                 .update =
                                     [] {
                                       if (Quorvik::FPSTracker* t = RootTracker()) t->Update();
                                     }})
QUORVIK_KIT_SERVICE(QuorvikRoot, {.name = "QuorvikRoot", .order = 0, .reset = [] { Quorvik::QuorvikRoot::ResetForTests(); }})
