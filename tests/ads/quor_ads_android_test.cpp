// The ad client's Android bridge on its own, against the recording library: no call without
// the native environment, the getters' empty answers, the conversion model, the panel's offset
// object, the operations that make no call on Android, and failures that propagate.
#include <gtest/gtest.h>

#include "ads/quor_ads_android.h"
#include "tests/ads/quor_ads_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::Ads::QuorAdsAndroid;

// Exercises the Android bridge by calling it directly and reading the recording library's call
// log, or by choosing what the library answers: null, a JSON text or a Java exception. The bridge
// makes no library call until InitNativeBridge has run with the native environment present, so
// most tests begin with a bridge from Started.
class QuorAdsAndroidTest : public QuorAdsTest {
 protected:
  // Start-up registers event handlers with the library, and those calls are cleared here so that a
  // test sees only its own.
  QuorAdsAndroid Started() {
    QuorAdsAndroid bridge;
    bridge.InitNativeBridge("Quorvik");
    library->ClearCalls();
    return bridge;
  }
};

TEST_F(QuorAdsAndroidTest, WithoutTheNativeEnvironmentNothingIsCalled) {
  // The environment has to be absent before InitNativeBridge runs, since that is when the bridge
  // would take its handles.
  kiln::android::AndroidEnvironment::SetPresent(false);
  QuorAdsAndroid bridge;
  bridge.InitNativeBridge("Quorvik");
  bridge.Init();
  bridge.LoadInterstitial();
  EXPECT_TRUE(bridge.GetFilters().empty());
  EXPECT_EQ(bridge.GetTargetAdCampaign(), "");
  EXPECT_FALSE(bridge.GetConversionModel().has_value());
  // Capping is the one getter here whose answer without a library is not an empty one: it reads as
  // enabled.
  EXPECT_TRUE(bridge.GetIsCappingEnabled());
  EXPECT_FALSE(bridge.hasNativeBridge());
  EXPECT_TRUE(library->calls().empty());
}

TEST_F(QuorAdsAndroidTest, NullAnswersReadAsEmpty) {
  QuorAdsAndroid bridge = Started();
  library->SetFiltersNull(true);
  library->SetTargetCampaignNull(true);
  EXPECT_TRUE(bridge.GetFilters().empty());
  EXPECT_EQ(bridge.GetTargetAdCampaign(), "");
  library->SetFiltersNull(false);
  bridge.Init();
  bridge.AddFilter("a");
  bridge.AddFilter("b");
  EXPECT_EQ(bridge.GetFilters(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(QuorAdsAndroidTest, TheConversionModelIsReadByFieldNameOrIsNone) {
  QuorAdsAndroid bridge = Started();
  library->SetConversionModelJson(R"({"name":"m1","keyword":"k","ad_type":"video","levels":[{"keyword":"l1","link":"u1"}]})");
  auto model = bridge.GetConversionModel();
  ASSERT_TRUE(model.has_value());
  EXPECT_EQ(model->name, "m1");
  EXPECT_EQ(model->ad_type, "video");
  ASSERT_EQ(model->levels.size(), 1u);
  EXPECT_EQ(model->levels[0].link, "u1");
  // Three ways to have no model: text that does not parse, an empty answer, and valid JSON that is
  // an array where an object is needed.
  for (const char* bad : {"not json", "", "[1,2]"}) {
    library->SetConversionModelJson(bad);
    EXPECT_FALSE(bridge.GetConversionModel().has_value()) << bad;
  }
}

TEST_F(QuorAdsAndroidTest, PanelCallsCarryActivityContextAndTheOffsetObject) {
  QuorAdsAndroid bridge = Started();
  // The pair of numbers crosses to Java as one AdOffset object, after the activity, the context
  // and the flag.
  bridge.ShowPanel(false, {10, 20});
  bridge.HidePanel(true);
  bridge.LoadPanel();
  bridge.SetSpeedTestPacketUrl("https://speed.example/p");
  EXPECT_EQ(library->calls(), (std::vector<std::string>{
                                  "showPanel android.app.Activity, android.content.Context, false, AdOffset(10, 20)",
                                  "hidePanel android.app.Activity, android.content.Context, true",
                                  "loadPanel android.app.Activity, android.content.Context",
                                  "setSpeedTestPacketUrl \"https://speed.example/p\""}));
}

TEST_F(QuorAdsAndroidTest, SharedDataAndInstallTrackingMakeNoCall) {
  QuorAdsAndroid bridge = Started();
  bridge.InitSharedData("group.x");
  bridge.TrackInstall();
  // Six empty callbacks are accepted, and setting them stays on the bridge's side without reaching
  // the library.
  bridge.SetInterstitialEventCallbacks({}, {}, {}, {}, {}, {});
  EXPECT_TRUE(library->calls().empty());
}

TEST_F(QuorAdsAndroidTest, LibraryFailuresPropagate) {
  QuorAdsAndroid bridge = Started();
  // The bridge does not catch a Java exception, so callers have to expect one from a show.
  library->FailMethod("showInterstitial", "java.lang.IllegalStateException: not ready");
  EXPECT_THROW(bridge.ShowInterstitial(), kiln::android::JavaException);
  // A registration that fails during start-up leaves the handles set and stops the rest.
  library->FailMethod("setVideoEvents", "java.lang.RuntimeException: x");
  QuorAdsAndroid again;
  library->ClearCalls();
  EXPECT_THROW(again.InitNativeBridge("Quorvik"), kiln::android::JavaException);
  EXPECT_TRUE(again.hasNativeBridge());
  // Playable events are registered after video events, so the exception keeps that call from being
  // made, although the bridge already reports its handles as set.
  EXPECT_TRUE(library->callsOf("setPlayableEvents").empty());
}

}  // namespace
}  // namespace QuorvikTest
