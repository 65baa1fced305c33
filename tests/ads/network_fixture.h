#pragma once
// One network wrapper driven alone: its own ads of the types asked for, a placement, the
// privacy flags, frames on the fixed clock, and every tracked ad event recorded as
// "event type" (with " @<impression id or format>=<value>" when it carries an impression).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_analytics_hook.h"
#include "ads/ad_data.h"
#include "ads/impression_data.h"
#include "engine/sdk/simulated_ad_network.h"
#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {

struct TrackRecorder : Quorvik::AdAnalyticsHook {
  void TrackAdImpressions(const std::string&, const std::string& e, const AdLocation*, const std::string& type,
                          const Quorvik::ImpressionData* i) override {
    std::string line = e + " " + type;
    if (i) line += " @" + (i->impression_id.empty() ? i->ad_format : i->impression_id) + "=" + Num(i->value);
    seen.push_back(line);
  }
  static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  std::vector<std::string> seen;
};

class NetworkTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
    Quorvik::AdServices::ResetForTests();
    recorder = std::make_shared<TrackRecorder>();
    Quorvik::AdAnalyticsHook::Set(recorder);
    place = std::make_shared<AdLocation>();
    place->keyword = std::make_shared<AdLocationKeyword>("between_scenes");
  }
  void TearDown() override {
    for (auto& ad : ads) ad->ad_location.reset();
    Quorvik::AdAnalyticsHook::Set(nullptr);
    Quorvik::AdServices::ResetForTests();
    KitTest::TearDown();
  }
  // Sets the service up from a record with these settings and starts it.
  void Start(const std::shared_ptr<AdService>& s, const std::string& key1, const std::string& key2 = "") {
    service = s;
    Quorvik::AppConfigAdNetwork record;
    record.ad_network_id = s->service_id;
    record.title = "Net";
    record.has_settings = true;
    record.settings.key1 = key1;
    record.settings.key2 = key2;
    record.settings.key1_no_comp = key1 + "-nc";
    record.settings.key2_no_comp = key2 + "-nc";
    s->SetData(record);
    s->Init();
  }
  std::shared_ptr<AdData> Ad(const std::string& type, const std::string& key = "k") {
    auto ad = std::make_shared<AdData>(service->service_id, key, key + "-nc", type, place);
    ad->SetAdService(service);
    service->ads.push_back(ad);
    ads.push_back(ad);
    return ad;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      kiln::Time::BeginFrame();
      service->Update();
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  std::vector<std::string> Tracked() { return std::exchange(recorder->seen, {}); }

  // Every outcome of the network's simulated SDK (`Simulated`, installed through `Sdk::Set`),
  // played through a wrapper alone: `start()` starts the wrapper, whose video ad (`videoKey`)
  // is loaded and, when it loads, shown to its end within the fail-safe.
  template <class Sdk, class Simulated, class Start>
  void PlaySimulatedOutcomes(Start start, const std::string& videoKey) {
    struct Case {
      const char* name;
      kiln::SimulatedAdBehaviour behaviour;
      bool loads, completed;
    };
    using L = kiln::SimulatedAdBehaviour::Load;
    const Case cases[] = {
        {"fill", {}, true, true},
        {"unrewarded", {.reward = false}, true, false},
        {"no fill", {.load = L::NO_FILL}, false, false},
        {"load fails", {.load = L::FAIL}, false, false},
        {"show fails", {.show_fails = true}, true, false},
        {"never ends", {.never_end = true}, true, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      auto sim = std::make_shared<Simulated>();
      sim->behaviour = c.behaviour;
      Sdk::Set(sim);
      auto w = start();
      auto video = Ad("video", videoKey);
      ASSERT_TRUE(w->LoadAd(video, nullptr));
      Frames(2);
      EXPECT_EQ(video->state == AdData::STATE_LOADED, c.loads);
      if (c.loads) {
        ASSERT_TRUE(w->ShowAd(video));
        Seconds(6);
        EXPECT_EQ(w->state, AdService::STATE_ENABLED);
        EXPECT_EQ(w->ad_completed, c.completed);
      }
      service->ads.clear();
    }
  }

  std::shared_ptr<TrackRecorder> recorder;
  std::shared_ptr<AdLocation> place;
  std::shared_ptr<AdService> service;
  std::vector<std::shared_ptr<AdData>> ads;
};

// A network test with the network's recording SDK (`Recording`) installed through `Sdk::Set`
// for the test, and taken away after it.
template <class Sdk, class Recording>
class RecordingSdkTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    sdk = std::make_shared<Recording>();
    Sdk::Set(sdk);
  }
  void TearDown() override {
    Sdk::Set(nullptr);
    NetworkTest::TearDown();
  }
  std::shared_ptr<Recording> sdk;
};

}  // namespace QuorvikTest
