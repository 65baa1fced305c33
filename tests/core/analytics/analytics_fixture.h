#pragma once
// The kit's analytics in a fresh run: saved data started, a recording engine-maker analytics
// service beside the kit's recording SDKs, and helpers that let the mobile analytics wrapper
// start (its dependency check answered, the configuration loaded with the web analytics rules
// letting this device through or not).
#include "core/app_config.h"
#include "core/attribution_wrapper.h"
#include "core/mobile_analytics_wrapper.h"
#include "core/saved_data.h"
#include "engine/platform/tasks.h"
#include "engine/sdk/engine_analytics_sdk.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {

class AnalyticsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    engine = std::make_shared<kiln::RecordingEngineAnalyticsSdk>();
    kiln::EngineAnalyticsSdk::Set(engine);
    Quorvik::SavedData::Init();
  }
  void TearDown() override {
    kiln::MainThread::Drain();
    kiln::EngineAnalyticsSdk::Set(nullptr);
    KitTest::TearDown();
  }
  // The configuration has loaded; `tracked` says whether the web analytics' country rule lets
  // this device through.
  static void ConfigLoaded(bool tracked) {
    Quorvik::AppConfig::has_data = true;
    Quorvik::AppConfig::info.country = "DE";
    Quorvik::AppConfig::settings.ga_disabled_countries = tracked ? "zz" : "de";
    Quorvik::AppConfig::state = Quorvik::AppConfig::STATE_LOADED;
  }
  // Start-up up to its wait for the configuration (the dependency check answered).
  void BeginMobileAnalytics() {
    Quorvik::MobileAnalyticsWrapper::BeginStartup();
    kiln::MainThread::Drain();
  }
  void StartMobileAnalytics(bool tracked) {
    ConfigLoaded(tracked);
    BeginMobileAnalytics();
    ASSERT_TRUE(Quorvik::MobileAnalyticsWrapper::is_initialized());
  }
  std::vector<std::string> SentNames() const { return analytics->sent_names(); }

  std::shared_ptr<kiln::RecordingEngineAnalyticsSdk> engine;
};

}  // namespace QuorvikTest
