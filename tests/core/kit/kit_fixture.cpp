#include "tests/core/kit/kit_fixture.h"

#include "ads/ad_services.h"
#include "ads/ads_per_minute_tracker.h"
#include "core/ab_testing.h"
#include "core/ad_quality_wrapper.h"
#include "core/app_config.h"
#include "core/attribution_wrapper.h"
#include "core/file_wrapper.h"
#include "core/quorvik_root.h"
#include "core/scene_fps_tracker.h"
#include "core/web_analytics.h"
#include "engine/platform/web_request.h"

namespace QuorvikTest {

void KitTest::ResetKit() {
  kiln::Http::WaitAll(5);
  Quorvik::FileWrapper::WaitForIdle(10);
  Quorvik::AppConfig::ResetForTests();
  Quorvik::AdQualityWrapper::ResetForTests();
  Quorvik::ABTesting::ResetForTests();
  Quorvik::WebAnalytics::ResetForTests();
  Quorvik::AttributionWrapper::ResetForTests();
  Quorvik::QuorvikRoot::ResetForTests();
  Quorvik::AdServices::ResetForTests();
  Quorvik::AdServices::ClearServiceFactories();
  Quorvik::AdsPerMinuteTracker::ResetForTests();
  Quorvik::SceneFPSTracker::console_active = nullptr;
}

}  // namespace QuorvikTest
