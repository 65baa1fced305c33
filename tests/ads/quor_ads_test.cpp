// The ad client facade: the forwarding gates, the waiting operations and their pending results,
// messages turned into events, the single facade object, the panel offset; and the no-op and
// second-platform bridges behind it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ad_services.h"
#include "ads/quor_ads_dummy.h"
#include "ads/quor_ads_ios.h"
#include "engine/core/world.h"
#include "tests/ads/quor_ads_fixture.h"

namespace QuorvikTest {
namespace {

// Drives the static ad client facade against a recording library and checks which calls get
// through, in what order, and what comes back. The usual path is to create the facade object,
// start the native bridge, call Init, and then compare the recorded call texts, where a Java
// object argument appears as its class name, as in CTX. Messages run the other way: one is
// delivered by object and method name to a receiver, which raises its event. Init is the dividing
// point: before it, settings pass, loads and shows are dropped, and filter and target operations
// wait.
const char* const CTX = "android.content.Context";

// There are two gates here. Settings need only a started bridge, while loads and shows also need a
// finished Init. A load or show that comes too early is dropped, not kept for later.
TEST_F(QuorAdsTest, SettingsPassAtOnceLoadsAndShowsOnlyAfterInit) {
  MakeFacade();
  QuorAds::InitNativeBridge();
  QuorAds::SetCacheIdleTimeout(30);
  QuorAds::SetVastUrl("https://vast.example/ads");
  QuorAds::LoadInterstitial();
  QuorAds::ShowRewardedVideo();
  QuorAds::ShowPanel(true);
  // The recorder writes the method name, a space and the arguments. Texts are quoted and numbers
  // are not, so 30 and "30" would not compare equal.
  EXPECT_EQ(Calls("setCacheIdleTimeout"), (std::vector<std::string>{"setCacheIdleTimeout 30"}));
  EXPECT_EQ(Calls("setVastUrl"), (std::vector<std::string>{"setVastUrl \"https://vast.example/ads\""}));
  EXPECT_TRUE(Calls("loadInterstitial").empty());
  EXPECT_TRUE(Calls("showRewardedVideo").empty());
  EXPECT_TRUE(Calls("showPanel").empty());

  QuorAds::Init();
  QuorAds::Init();  // a second Init does not reach the library again
  EXPECT_EQ(Calls("init"), (std::vector<std::string>{std::string("init ") + CTX}));
  EXPECT_TRUE(QuorAds::is_initialized);
  QuorAds::LoadInterstitial();
  // Exactly one entry is expected, from the call just above. The load made before Init would show
  // up as a second one if it had been queued and replayed.
  EXPECT_EQ(Calls("loadInterstitial"), (std::vector<std::string>{std::string("loadInterstitial ") + CTX}));
}

// The receivers are registered under the name the object really has, here "KitRoot", not under the
// kit's constant. The library addresses its messages by that name, so a fixed name would lose them
// on a renamed object. The method names go by position, so their order in these lists matters.
TEST_F(QuorAdsTest, StartRegistersEveryReceiverUnderTheFacadeObjectsName) {
  MakeFacade("KitRoot");
  QuorAds::InitNativeBridge();
  EXPECT_EQ(Calls("setStaticEvents"),
            (std::vector<std::string>{
                "setStaticEvents \"KitRoot\", \"OnInterstitialLoadedCallback\", \"OnInterstitialOpenedCallback\", "
                "\"OnInterstitialClickedCallback\", \"OnInterstitialClosedCallback\", \"OnInterstitialNoFillCallback\", "
                "\"OnInterstitialErrorCallback\""}));
  // The order differs from the static list above: closed and completed come before clicked here,
  // while clicked comes before closed there.
  EXPECT_EQ(Calls("setVideoEvents"),
            (std::vector<std::string>{
                "setVideoEvents \"KitRoot\", \"OnRewardedVideoLoadedCallback\", \"OnRewardedVideoOpenedCallback\", "
                "\"OnRewardedVideoClosedCallback\", \"OnRewardedVideoCompletedCallback\", "
                "\"OnRewardedVideoClickedCallback\", \"OnRewardedVideoNoFillCallback\", \"OnRewardedVideoErrorCallback\""}));
  EXPECT_EQ(Calls("setPanelEvents"),
            (std::vector<std::string>{"setPanelEvents \"KitRoot\", \"OnPanelLoadedCallback\", \"OnPanelShowCallback\", "
                                      "\"OnPanelClickCallback\", \"OnPanelNoFillCallback\", \"OnPanelErrorCallback\""}));
  // This name is registered although the facade has no receiver for it; a message sent to it is
  // simply not delivered, as a later test checks.
  EXPECT_EQ(Calls("setProductionAppIdRequest"),
            (std::vector<std::string>{"setProductionAppIdRequest \"KitRoot\", \"RequestProductionAppId\""}));
  EXPECT_EQ(Calls("setConversionModelUpdate"),
            (std::vector<std::string>{"setConversionModelUpdate \"KitRoot\", \"OnConversionModelUpdateCallback\""}));
  EXPECT_EQ(Calls("setVideoInterstitialEvents").size(), 1u);
  EXPECT_EQ(Calls("setPlayableEvents").size(), 1u);
}

// Filter and target operations made before Init are queued, and the getters hand back a pending
// result. The queue keeps the order of the calls, so a read sees the writes made before it.
TEST_F(QuorAdsTest, WaitingOperationsRunInOrderOnceInitialised) {
  MakeFacade();
  QuorAds::InitNativeBridge();
  QuorAds::AddFilter("kids");
  auto filters = QuorAds::GetFilters();
  QuorAds::SetTargetAdCampaign("c-7");
  auto target = QuorAds::GetTargetAdCampaign();
  EXPECT_FALSE(filters->IsCompleted());
  EXPECT_FALSE(target->IsCompleted());
  EXPECT_TRUE(Calls("addFilter").empty());

  QuorAds::Init();
  // No frame runs between Init and this check, so the queue has to be worked off inside Init
  // itself.
  ASSERT_TRUE(filters->IsCompleted());
  EXPECT_EQ(filters->Result(), (std::vector<std::string>{"kids"}));  // added before it was read
  EXPECT_EQ(target->Result(), "c-7");

  // After Init the result is there before the call returns; the empty text clears the target.
  QuorAds::SetTargetAdCampaign("");
  auto cleared = QuorAds::GetTargetAdCampaign();
  ASSERT_TRUE(cleared->IsCompleted());
  EXPECT_EQ(cleared->Result(), "");
  QuorAds::RemoveFilter("kids");
  EXPECT_TRUE(QuorAds::GetFilters()->Result().empty());
}

// A failing client init reaches the caller as an exception and leaves is_initialized false.
// Results already waiting neither complete nor fail, and the gate for loads stays shut.
TEST_F(QuorAdsTest, WaitsStayPendingWhenTheClientsInitFails) {
  MakeFacade();
  QuorAds::InitNativeBridge();
  library->FailMethod("init", "java.lang.IllegalStateException: no network");
  auto filters = QuorAds::GetFilters();
  EXPECT_THROW(QuorAds::Init(), kiln::android::JavaException);
  EXPECT_FALSE(QuorAds::is_initialized);
  // One frame is run so that a completion posted to the main thread would show; without it the
  // next check could pass too early.
  Drain();
  EXPECT_FALSE(filters->IsCompleted());
  QuorAds::LoadRewardedVideo();
  EXPECT_TRUE(Calls("loadRewardedVideo").empty());
}

// A continuation tied to an owner is skipped once that owner is destroyed, while one without an
// owner still runs, even when the result is a failure.
TEST_F(QuorAdsTest, PendingResultsFailWithTheLibrarysErrorAndSkipOwnersThatAreGone) {
  MakeFacade();
  QuorAds::InitNativeBridge();
  auto filters = QuorAds::GetFilters();
  kiln::GameObject* tab = kiln::GameObject::Create("tab");
  auto* owner = tab->AddComponent<kiln::MonoBehaviour>();
  int owned_runs = 0, free_runs = 0;
  filters->Then(owner, [&](const auto&) { ++owned_runs; });
  filters->Then([&](const auto&) { ++free_runs; });
  // The owner has to be gone before Init completes the result, so it is destroyed at once and not
  // at the end of a frame.
  kiln::World::DestroyImmediate(tab);
  // The failure is set after GetFilters was called and still takes effect, because the library is
  // not asked until Init runs the queue.
  library->FailMethod("getFilters", "java.lang.RuntimeException: broken");
  QuorAds::Init();
  EXPECT_EQ(owned_runs, 0);
  EXPECT_EQ(free_runs, 1);
  ASSERT_TRUE(filters->IsFaulted());
  EXPECT_NE(filters->Error().find("broken"), std::string::npos);
  // Reading the result of a faulted operation throws the library's exception again, so callers
  // that skip IsFaulted still learn of the error.
  EXPECT_THROW(filters->Result(), kiln::android::JavaException);

  // A failing operation without a result is logged as unhandled; nothing else happens.
  library->FailMethod("addFilter", "java.lang.RuntimeException: refused");
  QuorAds::AddFilter("x");
  EXPECT_EQ(log.Count("QuorAds.AddFilter: unhandled error: java.lang.RuntimeException: refused"), 1);
}

TEST_F(QuorAdsTest, EveryReceiverRaisesItsOwnEventWithTheMessageText) {
  MakeFacade();
  std::vector<std::pair<int, std::string>> seen;
  // One handler is put on the event of each table entry. If two entries shared an event, a single
  // message would run both handlers and seen would hold 2 items, not 1.
  for (const QuorAds::Receiver& r : QuorAds::Receivers())
    r.event->Add([&seen](const QuorAdsEvent& e) { seen.emplace_back(e.id, e.data); });
  // Pins the size of the table, so adding or removing a receiver means changing this number too.
  ASSERT_EQ(QuorAds::Receivers().size(), 33u);
  for (const QuorAds::Receiver& r : QuorAds::Receivers()) {
    SCOPED_TRACE(r.name);
    seen.clear();
    EXPECT_TRUE(kiln::NamedMessages::Deliver("Quorvik", r.name, std::string("text of ") + r.name));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, r.id);
    EXPECT_EQ(seen[0].second, std::string("text of ") + r.name);
  }
  // The production-app-id request has no receiver.
  seen.clear();
  EXPECT_FALSE(kiln::NamedMessages::Deliver("Quorvik", "RequestProductionAppId", "x"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(QuorAdsTest, MessagesWithoutHandlersAreDroppedAndHandlersRunInOrder) {
  MakeFacade();
  std::vector<std::string> seen;
  QuorAds::OnPanelLoaded.Add([&](const QuorAdsEvent&) { seen.push_back("loaded"); });
  kiln::NamedMessages::Deliver("Quorvik", "OnPanelShowCallback", "");
  EXPECT_TRUE(seen.empty());  // a panel show is not raised to the loaded handlers

  // Add returns an id, and Remove takes that id. Removing the first handler leaves the second in
  // place.
  int first = QuorAds::OnPanelShow.Add([&](const QuorAdsEvent&) { seen.push_back("first"); });
  QuorAds::OnPanelShow.Add([&](const QuorAdsEvent&) { seen.push_back("second"); });
  kiln::NamedMessages::Deliver("Quorvik", "OnPanelShowCallback", "");
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  QuorAds::OnPanelShow.Remove(first);
  seen.clear();
  kiln::NamedMessages::Deliver("Quorvik", "OnPanelShowCallback", "");
  EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

// A facade on another object destroys that whole object at once. On the same object this would
// take the first facade with it, so there the extra component is left alone and the instance stays
// the first.
TEST_F(QuorAdsTest, ASecondFacadeObjectDestroysItselfAndMessagesReachTheFirst) {
  QuorAds* first = MakeFacade();
  kiln::GameObject* other = kiln::GameObject::Create("Quorvik copy");
  other->AddComponent<QuorAds>();
  EXPECT_TRUE(other->destroyed());
  first->gameObject()->AddComponent<QuorAds>();  // a second one on the same object stays
  EXPECT_FALSE(first->gameObject()->destroyed());
  EXPECT_EQ(QuorAds::instance(), first);
}

// The offset is set after the client has started and still arrives in the call, so ShowPanel reads
// it from the hub each time and no copy is kept from the start.
TEST_F(QuorAdsTest, ShowPanelTakesTheHubsOffsetAtTheTimeOfTheCall) {
  StartClient();
  Quorvik::AdServices::SetPanelAdOffset({0, 120});
  QuorAds::ShowPanel(true);
  EXPECT_EQ(Calls("showPanel"),
            (std::vector<std::string>{"showPanel android.app.Activity, android.content.Context, true, AdOffset(0, 120)"}));
}

// InitNativeBridge needs a facade object to receive messages. Without one it logs once and leaves
// the client off, so even settings and Init reach nothing, and the getters give empty values.
TEST_F(QuorAdsTest, WithoutAFacadeObjectTheBridgeIsNotStartedAndEverythingIsANoOp) {
  QuorAds::InitNativeBridge();
  EXPECT_EQ(log.Count("QuorAds::InitNativeBridge: no QuorAds object in the scene; the ad client stays off"), 1);
  QuorAds::SetCacheIdleTimeout(3);
  QuorAds::Init();
  QuorAds::LoadInterstitial();
  EXPECT_TRUE(library->calls().empty());
  EXPECT_TRUE(QuorAds::GetFilters()->Result().empty());
  EXPECT_EQ(QuorAds::GetTargetAdCampaign()->Result(), "");
  EXPECT_FALSE(QuorAds::GetConversionModel().has_value());
}

TEST_F(QuorAdsTest, TheDesktopGetsTheNoOpBridge) {
  // The fixture has switched Android on, so this has to come before the bridge is asked for, since
  // the environment decides which bridge is made.
  kiln::android::AndroidEnvironment::SetPresent(false);
  EXPECT_NE(dynamic_cast<Quorvik::Ads::QuorAdsDummy*>(QuorAds::quorAds()), nullptr);
}

TEST_F(QuorAdsTest, TheNoOpBridgesAnswerEmptyAndRaiseNothing) {
  for (bool ios : {false, true}) {
    SCOPED_TRACE(ios ? "ios" : "dummy");
    // Clears what the previous pass left behind. With is_initialized still true, GetFilters below
    // would not wait for Init.
    QuorAds::ResetForTests();
    if (ios) QuorAds::SetBridgeForTests(std::make_unique<Quorvik::Ads::QuorAdsIOS>());
    else QuorAds::SetBridgeForTests(std::make_unique<Quorvik::Ads::QuorAdsDummy>());
    MakeFacade();
    int events = 0;
    for (const QuorAds::Receiver& r : QuorAds::Receivers()) r.event->Add([&](const QuorAdsEvent&) { ++events; });
    QuorAds::InitNativeBridge();
    QuorAds::AddFilter("kids");
    auto before = QuorAds::GetFilters();
    EXPECT_FALSE(before->IsCompleted());  // waits for Init
    QuorAds::Init();
    ASSERT_TRUE(before->IsCompleted());
    EXPECT_TRUE(before->Result().empty());
    EXPECT_EQ(QuorAds::GetTargetAdCampaign()->Result(), "");
    EXPECT_FALSE(QuorAds::GetConversionModel().has_value());
    QuorAds::LoadRewardedVideo();
    QuorAds::ShowRewardedVideo();
    Drain();
    EXPECT_EQ(events, 0);
    // The Android library is present during this test, so an empty call list shows that these
    // bridges do not fall through to it.
    EXPECT_TRUE(library->calls().empty());
  }
}

// The callbacks are static members that are set through an instance, and a second registration
// replaces the first. They go by position: the second of five is the panel show and the fifth the
// error, hence b2 and b5.
TEST(QuorAdsIOSTest, KeepsTheLatestCallbacksAndFailsTheCappingPair) {
  Quorvik::Ads::QuorAdsIOS ios;
  std::string heard;
  auto says = [&heard](std::string word) { return [&heard, word](const std::string&) { heard = word; }; };
  ios.SetPanelEventCallbacks(says("a"), says("a"), says("a"), says("a"), says("a"));
  ios.SetPanelEventCallbacks(says("b1"), says("b2"), says("b3"), says("b4"), says("b5"));
  Quorvik::Ads::QuorAdsIOS::OnPanelShowCallback("");
  EXPECT_EQ(heard, "b2");
  Quorvik::Ads::QuorAdsIOS::OnPanelErrorCallback("");
  EXPECT_EQ(heard, "b5");
  EXPECT_THROW(ios.SetIsCappingEnabled(true), std::logic_error);
  EXPECT_THROW(ios.GetIsCappingEnabled(), std::logic_error);
  // Static callbacks outlive the local bridge and hold a reference to heard, so they are cleared
  // before the test returns.
  Quorvik::Ads::QuorAdsIOS::ResetForTests();
  EXPECT_FALSE(Quorvik::Ads::QuorAdsIOS::OnPanelShowCallback);
}

}  // namespace
}  // namespace QuorvikTest
