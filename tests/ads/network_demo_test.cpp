// Each network configured alone, end to end through the hub and its simulated SDK: the ad
// preloads, the game asks for it between scenes, the show plays and the callback says whether
// it was watched; a rewarded video the simulated network does not reward, and one it never
// ends, are not.
#include <gtest/gtest.h>

#include <optional>

#include "ads/network_wrappers.h"
#include "engine/sdk/kid_safe_network3_sdk.h"
#include "engine/sdk/kid_safe_network4_sdk.h"
#include "engine/sdk/mediation_sdk.h"
#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {
namespace {

class NetworkDemoTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    for (const auto& [id, make] : Quorvik::NetworkWrapperFactories()) AdServices::RegisterServiceFactory(id, make);
  }
  void TearDown() override {
    kiln::MediationSdk::Set(nullptr);
    kiln::KidSafeNetwork3Sdk::Set(nullptr);
    kiln::KidSafeNetwork4Sdk::Set(nullptr);
    HubTest::TearDown();
  }
  // Loads a configuration with only `network`, its ad of `type` between scenes; then asks for
  // the ad and runs frames until the show ends. nullopt: the hub never started a show.
  std::optional<bool> Demo(int network, const std::string& type, const std::string& key) {
    const std::string json =
        R"({"info":{"country":"DE"},"settings":{"ads_enabled":true,"rewarded_ads_enabled":true,"interstitial_ads_enabled":true},)"
        R"("ads":[)" + Place("between_scenes", Ad(network, type, 0, 0, key)) + R"(],"ad_networks":[{"ad_network_id":)" +
        std::to_string(network) + R"(,"title":"Net","settings":{"enabled":true,"key1":"id","key2":"token"}}]})";
    Load(json);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    Seconds(1);  // preload
    std::optional<bool> watched;
    if (!AdServices::ShowAd(between, [&](bool w) { watched = w; })) return std::nullopt;
    for (int i = 0; i < 60 * 8 && !watched; ++i) Frame();
    EXPECT_TRUE(watched.has_value());
    return watched.value_or(false);
  }
};

TEST_F(NetworkDemoTest, EachNetworkAloneShowsAnAdBetweenScenes) {
  struct Case {
    int network;
    const char* type;
    kiln::SimulatedAdBehaviour behaviour;
    std::optional<bool> watched;
  };
  const Case cases[] = {
      {7, "interstitial", {}, true},         {7, "video", {}, true},
      {7, "video", {.reward = false}, false}, {7, "video", {.never_end = true}, false},
      {3, "interstitial", {}, true},         {3, "video", {}, true},
      {3, "video", {.never_end = true}, false},
      {4, "interstitial", {}, true},         {4, "video", {}, true},
      {4, "video", {.reward = false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.network) + " " + c.type);
    ResetKit();
    Quorvik::SavedData::Init();
    auto m = std::make_shared<kiln::SimulatedMediationSdk>();
    auto k3 = std::make_shared<kiln::SimulatedKidSafeNetwork3Sdk>();
    auto k4 = std::make_shared<kiln::SimulatedKidSafeNetwork4Sdk>();
    m->behaviour = k3->behaviour = k4->behaviour = c.behaviour;
    kiln::MediationSdk::Set(m);
    kiln::KidSafeNetwork3Sdk::Set(k3);
    kiln::KidSafeNetwork4Sdk::Set(k4);
    EXPECT_EQ(Demo(c.network, c.type, "11;12"), c.watched);
  }
}

}  // namespace
}  // namespace QuorvikTest
