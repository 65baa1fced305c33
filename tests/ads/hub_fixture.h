/*
 * Drives the ad hub in tests from a JSON text to a finished frame. The hub builds its services
 * through the registered factories, which also keep a pointer to each fake, so a test steers the
 * same object the hub uses. The string helpers nest: ads go into placements, placements into a
 * configuration, and that into Load, after which Frame and Seconds move the clock and the hub
 * together. A test must call Load before it touches a fake, since none exists earlier.
 */
#pragma once
// The hub with fake network services made through its factory (networks 7 and 17), and helpers
// that write configurations.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/data/record.h"
#include "tests/ads/fake_ad_service.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {

using Quorvik::AdData;
using Quorvik::AdLocation;
using Quorvik::AdLocationKeyword;
using Quorvik::AdService;
using Quorvik::AdServices;
using Quorvik::AppConfig;

class HubTest : public KitTest {
 public:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
    for (int id : {7, 17}) {
      AdServices::RegisterServiceFactory(id, [this, id] {
        auto s = std::make_shared<FakeAdService>(id);
        services[id] = s;
        return s;
      });
    }
    // Networks the hub tests leave unmade.
    for (int id : {3, 4}) AdServices::RegisterServiceFactory(id, [] { return nullptr; });
  }
  // Takes `json` as the loaded configuration and lets the hub read it.
  void Load(const std::string& json) {
    Quorvik::AppConfigData data;
    // A failed assertion leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(kiln::FromJsonText(json, data, "test"));
    AppConfig::info = data.info;
    AppConfig::ads = data.ads;
    AppConfig::settings = data.settings;
    AppConfig::ad_networks = data.ad_networks;
    AppConfig::has_data = true;
    AppConfig::state.store(AppConfig::STATE_LOADED);
    AdServices::Init();
    Frame();  // reads the configuration
  }
  void Frame() {
    // The clock moves first, so the hub's timers see the new frame's time.
    kiln::Time::BeginFrame();
    AdServices::Update();
  }
  void Seconds(double s) {
    // 60 frames make a second; adding 0.5 rounds, so 9.9 s gives 594 frames even if the product
    // falls just short.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }
  std::vector<int> Networks(const std::vector<std::shared_ptr<AdLocation>>& list) {
    std::vector<int> out;
    for (const auto& l : list) out.push_back(l->ad->ad_network_id);
    return out;
  }

  // Indexing an id whose factory has not run inserts a null pointer.
  std::map<int, std::shared_ptr<FakeAdService>> services;
  const AdLocationKeyword between{"between_scenes"}, coins{"double_coins"}, forced{"forced"}, panel{"main_map_panel"};

  static std::string Networks17And7() {
    return R"("ad_networks":[{"ad_network_id":7,"title":"Mediation","settings":{"enabled":true,"allow_no_comp":true}},
        {"ad_network_id":17,"title":"QuorAds"},{"ad_network_id":3,"title":"not made"}])";
  }
  static std::string Config(const std::string& settings, const std::string& ads) {
    // The extra settings follow the defaults, so a test can repeat a key such as
    // interstitial_ads_enabled and have the later value count.
    return R"({"info":{"country":"DE"},"settings":{"ads_enabled":true,"rewarded_ads_enabled":true,"interstitial_ads_enabled":true)" +
           (settings.empty() ? "" : "," + settings) + R"(},"ads":[)" + ads + "]," + Networks17And7() + "}";
  }
  // With the default key, two ads of the same network and type are one shared ad to the hub; pass
  // different keys to keep them apart.
  static std::string Ad(int network, const std::string& type, int priority = 0, int fill = 0, const std::string& key = "k") {
    return R"({"ad_network_id":)" + std::to_string(network) + R"(,"type":")" + type + R"(","enabled":true,"key":")" + key +
           R"(","priority":)" + std::to_string(priority) + R"(,"fill_rate":)" + std::to_string(fill) + "}";
  }
  static std::string Place(const std::string& keyword, const std::string& ads) {
    return R"({"keyword":")" + keyword + R"(","location_id":1,"ad":[)" + ads + "]}";
  }
};


}  // namespace QuorvikTest
