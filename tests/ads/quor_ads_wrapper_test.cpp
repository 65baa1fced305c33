// The maker's ad client wrapper on the simulated client library: its settings from the
// configuration, the load and show mapping of the five types, the client's events as ad states,
// completions and tracking, the error rule, the console tab, and a show through the hub.
#include <gtest/gtest.h>

#include <optional>

#include "ads/ad_console_hook.h"
#include "ads/ad_data.h"
#include "ads/network_wrappers.h"
#include "ads/quor_ads_wrapper.h"
#include "core/app_config.h"
#include "core/sdk_debug.h"
#include "engine/scene/resources.h"
#include "tests/ads/hub_fixture.h"
#include "tests/ads/quor_ads_fixture.h"

namespace QuorvikTest {
namespace {

using Lib = kiln::android::SimulatedAdClientLibrary;
using Quorvik::Ads::QuorAdsWrapper;

// Runs the wrapper on a simulated client that answers loads and plays shows over several frames,
// and checks the ad states, service state, tracking and log lines that result. StartWrapper comes
// first; Loaded then takes an ad from empty to loaded, and a test shows it and runs frames until
// the client's messages end the show. Run plays an engine frame before the service update, so
// messages delivered in a frame are in place when the service looks. The library, the wrapper and
// the ads are shared, so a test sets the library's answers before the call they are meant for.
class QuorAdsWrapperTest : public QuorAdsTest {
 protected:
  // The facade object has to exist before the wrapper starts, or the native bridge stays off. The
  // wrapper is also kept in the member, because Loaded reads it from there.
  std::shared_ptr<QuorAdsWrapper> StartWrapper() {
    MakeFacade();
    auto w = std::make_shared<QuorAdsWrapper>();
    Start(w, "");
    wrapper = w;
    return w;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      kiln::PlayerLoop::Frame();
      service->Update();
    }
  }
  // LoadAd only reports that the load was accepted. The outcome comes later as a message, which
  // two rounds are enough to deliver.
  std::shared_ptr<AdData> Loaded(const std::string& type) {
    auto ad = Ad(type);
    EXPECT_TRUE(wrapper->LoadAd(ad, nullptr));
    Run(2);
    EXPECT_EQ(ad->state, AdData::STATE_LOADED) << type;
    return ad;
  }
  // Lines of the client's SDK log that contain `part`.
  static int SdkLines(const std::string& part) {
    // The condition adds 1 or 0, so a line counts when both its service and its text match.
    int n = 0;
    for (const Quorvik::SDKLog& l : Quorvik::SDKDebugStore::Snapshot())
      n += l.service_name == Quorvik::SDKDebug::ServiceName::QuorAds && l.message.find(part) != std::string::npos;
    return n;
  }
  std::shared_ptr<QuorAdsWrapper> wrapper;
};

// The settings are changed before the wrapper starts, because the start is what pushes them to the
// client.
TEST_F(QuorAdsWrapperTest, StartPushesTheConfiguredSettingsInOrderThenInits) {
  auto& s = AppConfig::settings;
  s.quor_ads_debug_enabled = false;
  s.quor_ads_cache_idle_timeout = 30;
  s.quor_ads_vast_url = "https://vast.example/v";
  s.quor_ads_capping_game_capping_enabled = true;
  s.quor_ads_capping_by_game_limit = 4;
  Quorvik::SavedData::first_run = true;
  auto w = StartWrapper();
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_EQ(library->setting("setDebugMode"), "false");
  EXPECT_EQ(library->setting("setCacheIdleTimeout"), "30");
  EXPECT_EQ(library->setting("setVastUrl"), "\"https://vast.example/v\"");
  EXPECT_EQ(library->setting("setGameCappingState"), "true");
  EXPECT_EQ(library->setting("setCappingPerGame"), "4");
  EXPECT_TRUE(library->initialized());

  std::vector<std::string> order;
  // Cuts each recorded call at its first space, so "setDebugMode false" becomes "setDebugMode". A
  // call without a space is kept whole, since find then returns npos.
  for (const std::string& c : library->calls()) order.push_back(c.substr(0, c.find(' ')));
  // The list ends with init, so a setting that is pushed after it, or moved within the list,
  // breaks the comparison.
  const std::vector<std::string> settings = {
      "setDebugMode", "setCacheIdleTimeout", "setCacheFailedTimeout", "setCacheHandleTimeout",
      "setConnectionSpeedLimit", "setConnectionTimeout", "setSpeedTestPacketUrl", "setSpeedTestPacketSize",
      "setVastUrl", "setCacheStaticLimit", "setCacheVideoLimit", "setCachePanelLimit", "setAutoCacheStaticState",
      "setAutoCacheVideoState", "setAutoCachePanelState", "setInstallTrackingUrl", "setCloseableVideo",
      "interstitialVideoDuration", "setAttributionEnabled", "setCampaignCappingState", "setCreativeCappingState",
      "setGameCappingState", "setCampaignInRowCappingState", "setCreativeInRowCappingState",
      "setGameInRowCappingState", "setCampaignMaxLoadsCappingState", "setCreativeMaxLoadsCappingState",
      "setGameMaxLoadsCappingState", "setCampaignsCappedByAdType", "setCreativeCappedByAdType",
      "setGamesCappedByAdType", "setCampaignsInRowLimit", "setCreativeInRowLimit", "setGameInRowLimit",
      "setCappingPerCampaign", "setCappingPerCreative", "setCappingPerGame", "init"};
  // The first 7 calls are the event and request registrations made when the bridge starts. The 38
  // names follow them, so at least 45 calls are needed; the assertion stops the test before the
  // iterators below could run past the end.
  ASSERT_GE(order.size(), 7 + settings.size());
  EXPECT_EQ(std::vector<std::string>(order.begin() + 7, order.begin() + 7 + settings.size()), settings);
  EXPECT_EQ(SdkLines("QuorAds: Initialization sucessful"), 1);
}

TEST_F(QuorAdsWrapperTest, DebugModeFollowsTheSdkLogsTestSwitch) {
  // The switch is stored before the start, where it is read. A stored 1 turns debug mode on
  // although the configuration says false.
  Quorvik::SavedData::SetInt(Quorvik::SDKDebug::TestModeKey(Quorvik::SDKDebug::ServiceName::QuorAds), 1);
  AppConfig::settings.quor_ads_debug_enabled = false;
  StartWrapper();
  EXPECT_EQ(library->setting("setDebugMode"), "true");
}

// Full-screen types return true from ShowAd and hold the service in the showing state until they
// end. A panel returns false and leaves the service enabled, so other ads can show beside it.
TEST_F(QuorAdsWrapperTest, LoadsAndShowsMapOntoTheClient) {
  struct Case {
    std::string type, load, show;
    bool holds_hub;
  };
  const Case cases[] = {
      {"interstitial", "loadInterstitial", "showInterstitial", true},
      {"interstitial_video", "loadInterstitialVideo", "showInterstitialVideo", true},
      {"video", "loadRewardedVideo", "showRewardedVideo", true},
      {"playable", "loadPlayable", "showPlayable", true},
      {"panel", "loadPanel", "showPanel", false},
  };
  auto w = StartWrapper();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Forgets the start-up calls and those of the previous type, so the counts of 1 below belong
    // to this type alone.
    library->ClearCalls();
    auto ad = Loaded(c.type);
    EXPECT_FALSE(w->LoadAd(ad, nullptr));  // only empty ads load
    EXPECT_EQ(w->ShowAd(ad), c.holds_hub);
    EXPECT_EQ(w->state, c.holds_hub ? AdService::STATE_SHOWING_AD : AdService::STATE_ENABLED);
    // Still 1 after the second LoadAd, so the refused load did not reach the client.
    EXPECT_EQ(Calls(c.load).size(), 1u);
    EXPECT_EQ(Calls(c.show).size(), 1u);
    Run(90);  // the show ends
    EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  }
  // A type with no mapping is refused with false by both calls; it does not throw.
  EXPECT_FALSE(w->LoadAd(Ad("banner"), nullptr));
  EXPECT_FALSE(w->ShowAd(Ad("banner")));
}

TEST_F(QuorAdsWrapperTest, AnInterstitialShowIsTrackedAndCompletes) {
  auto w = StartWrapper();
  auto ad = Loaded("interstitial");
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"load interstitial"}));
  w->ShowAd(ad);
  Run(90);
  EXPECT_TRUE(w->ad_completed);
  // Tracked hands over the lines gathered since it was last called, which is why the load line
  // from above is not in this list.
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"show interstitial", "finished interstitial"}));
  EXPECT_EQ(ad->state, AdData::STATE_EMPTY);
}

TEST_F(QuorAdsWrapperTest, ARewardedVideoEmptiesBothVideoTypesAndAnEarlyCloseIsNotWatched) {
  AppConfig::settings.ad_reward_time = 100;
  auto w = StartWrapper();
  auto video = Loaded("video");
  auto inter_video = Ad("interstitial_video");
  // Marked loaded by hand, without a load from the client, so that the show of the other type is
  // what empties it.
  inter_video->SetLoaded();
  library->SetWatchToEnd(false);
  w->ShowAd(video);
  EXPECT_EQ(inter_video->state, AdData::STATE_EMPTY);  // one video cache for both
  Run(90);
  // The show has ended by now, but ending is not enough: with watching to the end switched off,
  // the ad does not count as completed.
  EXPECT_FALSE(w->ad_completed);
  // A later loaded event of either video kind marks both loaded.
  EXPECT_TRUE(w->LoadAd(inter_video, nullptr));
  Run(2);
  EXPECT_EQ(inter_video->state, AdData::STATE_LOADED);
  EXPECT_EQ(video->state, AdData::STATE_LOADED);
  library->SetWatchToEnd(true);
  w->ShowAd(video);
  Run(90);
  EXPECT_TRUE(w->ad_completed);
}

// An error ends a show only when it belongs to the kind being shown, and the two video types count
// as one kind here. A load time-out does not touch the running show.
TEST_F(QuorAdsWrapperTest, ErrorsEndOnlyTheShowOfTheirKindAndTimeOutsAreLeftToTheHub) {
  auto w = StartWrapper();
  auto video = Loaded("video");
  auto inter = Ad("interstitial");
  // The show has to outlast the steps below. They take 7 frames in all, far less than 3 seconds,
  // so a change of state must come from an error and not from the normal end.
  library->SetShowSeconds(3);
  w->ShowAd(video);
  Run(2);
  // A load time-out while the video shows.
  library->SetLoadAnswer(Lib::KIND_INTERSTITIAL, Lib::LoadAnswer::Timeout);
  w->LoadAd(inter, nullptr);
  Run(2);
  EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
  // A plain load error of another kind leaves the video running.
  inter->SetEmpty();
  library->SetLoadAnswer(Lib::KIND_INTERSTITIAL, Lib::LoadAnswer::Error);
  // LoadAd takes empty ads only, so the ad was emptied by hand after the time-out to make this
  // second load possible.
  w->LoadAd(inter, nullptr);
  Run(2);
  EXPECT_EQ(w->state, AdService::STATE_SHOWING_AD);
  EXPECT_EQ(SdkLines("QuorAds: Event interstitial ad error with message: LOAD_ERROR"), 1);
  // An error of the video kinds ends it unwatched.
  library->Notify(Lib::KIND_INTERSTITIAL_VIDEO, "error", "PLAYER_ERROR: decoder");
  Run(1);
  // The error was sent for the interstitial video while a rewarded video was showing, and it still
  // ends the show.
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  EXPECT_FALSE(w->ad_completed);
}

TEST_F(QuorAdsWrapperTest, NoFillEmptiesTheAdAndAPanelShowDoesNotHoldTheHub) {
  auto w = StartWrapper();
  library->SetLoadAnswer(Lib::KIND_PLAYABLE, Lib::LoadAnswer::NoFill);
  auto playable = Ad("playable");
  w->LoadAd(playable, nullptr);
  Run(2);
  EXPECT_EQ(playable->state, AdData::STATE_EMPTY);
  auto panel = Loaded("panel");
  // Called to throw away the lines of the loads, so that the list below holds just the show.
  Tracked();
  EXPECT_FALSE(w->ShowAd(panel));
  Run(1);
  EXPECT_EQ(w->state, AdService::STATE_ENABLED);
  // A panel has no finished line, since its show does not run to an end as the full-screen types
  // do.
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"show panel"}));
  w->HidePanelAd(false);
  EXPECT_FALSE(library->panelShown());
}

TEST_F(QuorAdsWrapperTest, TheConversionModelEventRaisesTheModel) {
  StartWrapper();
  // The model is set before the event is sent. The event carries an empty text, so the wrapper has
  // to fetch the model from the client when it arrives.
  library->SetConversionModelJson(R"({"name":"cm","keyword":"k","ad_type":"video","levels":[]})");
  std::string heard;
  int id = QuorAdsWrapper::ConversionModelUpdatedEvent.Add([&](const Quorvik::ConversionModel& m) { heard = m.name; });
  library->Notify("conversion", "updated", "");
  Run(1);
  // The event is static and the handler writes to a local variable, so it must be removed before
  // the test ends.
  QuorAdsWrapper::ConversionModelUpdatedEvent.Remove(id);
  EXPECT_EQ(heard, "cm");
}

// A console double whose presence the test switches with exists. AddTab appends " none" when it
// gets no page, so an expected plain "QuorAds" also proves that the page was created.
struct TabHook : Quorvik::AdConsoleHook {
  bool Exists() const override { return exists; }
  void AddTab(const std::string& name, kiln::GameObject* page) override { added.push_back(name + (page ? "" : " none")); }
  void RemoveTab(const std::string& name) override { removed.push_back(name); }
  bool exists = false;
  std::vector<std::string> added, removed;
};

TEST_F(QuorAdsWrapperTest, TheConsoleTabIsAddedWhenAConsoleAppearsWithinFiveTries) {
  auto hook = std::make_shared<TabHook>();
  Quorvik::AdConsoleHook::Set(hook);
  kiln::Resources::RegisterTemplate(QuorAdsWrapper::CONSOLE_TAB_RESOURCE, [] { return kiln::GameObject::Create("page"); });
  StartWrapper();
  // These 190 frames let several tries pass without a console. The 70 frames after it appears are
  // enough for the next try to find it.
  Run(60 * 3 + 10);
  EXPECT_TRUE(hook->added.empty());
  hook->exists = true;
  Run(70);
  // A tab of the same name is removed along with the add, so repeating the operation does not
  // leave two.
  EXPECT_EQ(hook->removed, (std::vector<std::string>{"QuorAds"}));
  EXPECT_EQ(hook->added, (std::vector<std::string>{"QuorAds"}));

  // Past five tries it gives up.
  auto late = std::make_shared<TabHook>();
  Quorvik::AdConsoleHook::Set(late);
  wrapper->AddDebugConsoleTab(5);
  // After 310 frames the tries are used up, so a console that appears later is not noticed, even
  // with 120 more frames.
  Run(60 * 5 + 10);
  late->exists = true;
  Run(120);
  EXPECT_TRUE(late->added.empty());
  // The hook is global, so it is cleared here to keep later tests from reaching this one.
  Quorvik::AdConsoleHook::Set(nullptr);
}

class QuorAdsHubTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Gives the hub the real wrapper factories before a configuration is loaded, so network 17 in
    // the JSON below becomes the ad client's wrapper and not a fake.
    for (const auto& [id, make] : Quorvik::NetworkWrapperFactories()) AdServices::RegisterServiceFactory(id, make);
    kiln::android::AndroidEnvironment::SetPresent(true);
    kiln::android::AdClientLibrary::Set(std::make_shared<Lib>());
    kiln::GameObject::Create(Quorvik::QUOR_ADS_OBJECT_NAME)->AddComponent<QuorAds>();
  }
  // Posted messages are drained while the library is still in place. The library and the
  // environment are then taken away before the base fixture clears the hub.
  void TearDown() override {
    kiln::MainThread::Drain();
    kiln::android::AdClientLibrary::Set(nullptr);
    kiln::android::AndroidEnvironment::ResetForTests();
    HubTest::TearDown();
  }
};

TEST_F(QuorAdsHubTest, AnAdOfTheClientLoadsAndShowsBetweenScenes) {
  for (const char* type : {"interstitial", "video"}) {
    SCOPED_TRACE(type);
    const std::string json =
        R"({"info":{"country":"DE"},"settings":{"ads_enabled":true,"rewarded_ads_enabled":true,"interstitial_ads_enabled":true},)"
        R"("ads":[)" + Place("between_scenes", Ad(17, type, 0, 0, "own")) +
        R"(],"ad_networks":[{"ad_network_id":17,"title":"QuorAds","settings":{"enabled":true}}]})";
    Load(json);
    ASSERT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    for (int i = 0; i < 60; ++i) {
      kiln::PlayerLoop::Frame();
      AdServices::Update();
    }
    // An optional keeps "no callback yet" apart from "called with false", which a plain bool could
    // not do.
    std::optional<bool> watched;
    ASSERT_TRUE(AdServices::ShowAd(between, [&](bool w) { watched = w; }));
    // Stops as soon as the callback has come and gives up after 240 frames, so a show that never
    // ends fails the check below and does not hang the test.
    for (int i = 0; i < 60 * 4 && !watched; ++i) {
      kiln::PlayerLoop::Frame();
      AdServices::Update();
    }
    EXPECT_EQ(watched, std::optional<bool>(true));
  }
}

}  // namespace
}  // namespace QuorvikTest
