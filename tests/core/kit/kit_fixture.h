#pragma once
// A fresh kit for every test: an empty world with a fixed clock, a saved-data store in a
// temporary data folder, recording SDK back ends, and every static kit service back at its
// start. Restart() is the next run of the game on the same device.
#include <gtest/gtest.h>

#include <memory>

#include "core/sdk_debug.h"
#include "engine/platform/tasks.h"
#include "engine/scene/player_loop.h"
#include "engine/sdk/ad_quality_sdk.h"
#include "engine/sdk/attribution_sdk.h"
#include "engine/sdk/mobile_analytics_sdk.h"
#include "tests/core/log_capture.h"
#include "tests/core/store_fixture.h"

namespace QuorvikTest {

class KitTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    kiln::PlayerLoop::ResetAll();
    kiln::Time::UseFixedStep(1.0 / 60.0);
    kiln::Time::Reset();
    kiln::MainThread::SetMainThread();
    ad_quality = std::make_shared<kiln::RecordingAdQualitySdk>();
    attribution = std::make_shared<kiln::RecordingAttributionSdk>();
    analytics = std::make_shared<kiln::RecordingMobileAnalyticsSdk>();
    kiln::AdQualitySdk::Set(ad_quality);
    kiln::AttributionSdk::Set(attribution);
    kiln::MobileAnalyticsSdk::Set(analytics);
    ResetKit();
    kiln::Application::SetIdentifier("com.quorvik.app.test");
  }
  void TearDown() override {
    ResetKit();  // also lets file writes and requests in flight end before the folder goes
    kiln::PlayerLoop::ResetAll();
    kiln::AdQualitySdk::Set(nullptr);
    kiln::AttributionSdk::Set(nullptr);
    kiln::MobileAnalyticsSdk::Set(nullptr);
    StoreTest::TearDown();
  }
  // Every kit service back at its start; requests in flight end first.
  static void ResetKit();

  std::shared_ptr<kiln::RecordingAdQualitySdk> ad_quality;
  std::shared_ptr<kiln::RecordingAttributionSdk> attribution;
  std::shared_ptr<kiln::RecordingMobileAnalyticsSdk> analytics;
  LogCapture log;
};

}  // namespace QuorvikTest
