// The analytics wrappers' start-up: the mobile analytics' dependency check, its wait for the
// configuration and its collection switch; the attribution service's "first_open" and its key;
// the engine maker's analytics and its consents; and what a failed start-up does to events.
#include <gtest/gtest.h>

#include "core/engine_analytics_wrapper.h"
#include "core/sdk_debug.h"
#include "engine/core/game_object.h"
#include "tests/core/analytics/analytics_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AttributionWrapper;
using Quorvik::EngineAnalyticsWrapper;
using Quorvik::MobileAnalyticsWrapper;

using MobileAnalyticsTest = AnalyticsTest;

// Drives three analytics wrappers through start-up against recording SDKs and checks what happens
// to events tracked before, during and after it. Start-up advances in steps that the tests trigger
// themselves: draining the main thread delivers SDK answers, CheckStartup looks for the
// configuration, and Tick runs the attribution countdown. Events held meanwhile are sent in order
// on success and dropped on failure. The wrappers keep static state, so a test that plays a second
// run has to reset it first.
TEST_F(MobileAnalyticsTest, EventsWaitInOrderForTheConfigurationThenGoOut) {
  BeginMobileAnalytics();
  MobileAnalyticsWrapper::TrackEvent("c", "a", "l", 2.5);
  MobileAnalyticsWrapper::TrackAdImpressionDay("0");
  // Unlike the two events before it, a generic event is not held before start-up is complete; the
  // final list has no trace of it.
  MobileAnalyticsWrapper::TrackGenericEvent("dropped_before_start");
  for (int i = 0; i < 3; ++i) {
    kiln::Time::BeginFrame();
    MobileAnalyticsWrapper::CheckStartup();
  }
  EXPECT_FALSE(MobileAnalyticsWrapper::is_initialized()) << "the configuration is still loading";
  EXPECT_TRUE(analytics->events().empty());

  ConfigLoaded(true);
  // Loading the configuration sends nothing by itself; the wrapper notices it at this check, then
  // sets the switch and sends the held events.
  MobileAnalyticsWrapper::CheckStartup();
  ASSERT_TRUE(MobileAnalyticsWrapper::is_initialized());
  EXPECT_TRUE(MobileAnalyticsWrapper::analytics_enabled);
  EXPECT_NE(MobileAnalyticsWrapper::app, nullptr);
  EXPECT_EQ(analytics->switches(), std::vector<bool>{true});
  auto events = analytics->events();
  // Three events were tracked, but the generic one was lost, so two come out, in the order they
  // were tracked.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "custom_event");
  EXPECT_EQ(events[0].parameters, (kiln::MobileAnalyticsParameters{{"category", std::string("c")},
                                                                   {"action", std::string("a")},
                                                                   {"label", std::string("l")},
                                                                   {"value", 2.5}}));
  EXPECT_EQ(events[1].name, "ad_impression_day");
  MobileAnalyticsWrapper::TrackGenericEvent("later");
  EXPECT_EQ(SentNames().back(), "later");
}

TEST_F(MobileAnalyticsTest, SamplingOffDropsHeldAndLaterEvents) {
  BeginMobileAnalytics();
  MobileAnalyticsWrapper::TrackAdImpressionDay("0");
  // This begins start-up a second time, now with the configuration present. The single recorded
  // switch below shows that collection is still set just once.
  StartMobileAnalytics(false);
  MobileAnalyticsWrapper::TrackAdImpressionDay("1");
  EXPECT_FALSE(MobileAnalyticsWrapper::analytics_enabled);
  EXPECT_TRUE(analytics->events().empty());
  EXPECT_EQ(analytics->switches(), std::vector<bool>{false});
}

TEST_F(MobileAnalyticsTest, FailedDependencyCheckDropsEventsWithOneLine) {
  // Set before start-up begins, because the check is answered while BeginMobileAnalytics drains
  // the main thread.
  analytics->SetDependencyStatus(kiln::DependencyStatus::UnavailableMissing);
  MobileAnalyticsWrapper::TrackAdImpressionDay("0");  // held until the check answers
  ConfigLoaded(true);
  BeginMobileAnalytics();
  EXPECT_TRUE(MobileAnalyticsWrapper::startup_failed());
  EXPECT_EQ(log.Count("UnavailableMissing"), 1);
  for (int i = 0; i < 50; ++i) MobileAnalyticsWrapper::TrackAdImpressionDay("0");
  EXPECT_EQ(MobileAnalyticsWrapper::held_events(), 0u) << "nothing waits for a start that never comes";
  // One held event and 50 later ones are lost, yet the log gets a single line, so a failed start
  // can't flood it.
  EXPECT_EQ(log.Count("dropped"), 1);
  EXPECT_FALSE(MobileAnalyticsWrapper::is_initialized());
  EXPECT_TRUE(analytics->events().empty());
}

// The component polls the configuration once a second of real time.
TEST_F(MobileAnalyticsTest, TheComponentChecksEverySecond) {
  kiln::GameObject* go = kiln::GameObject::Create("Quorvik");
  go->AddComponent<MobileAnalyticsWrapper>();
  kiln::PlayerLoop::Frame();  // Start: the check is asked for
  kiln::PlayerLoop::Frame();  // its answer arrives; the configuration is not there yet
  ConfigLoaded(true);
  // The limit of 200 frames ends the loop if the wrapper never starts, so the test fails instead
  // of hanging.
  int frames = 0;
  while (!MobileAnalyticsWrapper::is_initialized() && frames < 200) {
    kiln::PlayerLoop::Frame();
    ++frames;
  }
  EXPECT_TRUE(MobileAnalyticsWrapper::is_initialized());
  // A second is 60 frames, but some of it may have passed before the counting began, hence the
  // room below 60. A wrapper that checked each frame would finish far sooner and fail here.
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 62) << "one check a second at 60 frames a second";
}

using AttributionTest = AnalyticsTest;

TEST_F(AttributionTest, StartsOnceAndSendsFirstOpenAfterFiveSecondsOnTheFirstRunOnly) {
  AttributionWrapper::Init("key", "secret");
  // The second Init must add nothing: the call list below holds one start and one "app_open".
  AttributionWrapper::Init("key", "secret");
  EXPECT_EQ(attribution->calls(),
            (std::vector<std::string>{"session timeout 43200", "key set", "secret set", "limited data sharing on", "under 13 on",
                                      "conversion handler set", "start", "event app_open"}));
  for (int i = 0; i < 21; ++i) AttributionWrapper::Tick(0.25);  // 5 s gone, then the countdown turns negative
  EXPECT_EQ(attribution->events().back(), "event app_open");
  // The 20th tick brings the countdown to 0 and the 21st to -0.25; the event goes out on the 22nd,
  // at 5.5 s. Steps of 0.25 are exact in binary, so rounding can't move that tick.
  AttributionWrapper::Tick(0.25);
  EXPECT_EQ(attribution->events().back(), "event first_open");
  // Ten more seconds add nothing: the two events are "app_open" and "first_open".
  for (int i = 0; i < 100; ++i) AttributionWrapper::Tick(0.1);
  EXPECT_EQ(attribution->events().size(), 2u);

  // The next run of the installation.
  AttributionWrapper::ResetForTests();
  Restart();
  attribution->Clear();
  AttributionWrapper::Init("key", "secret");
  // This is 20 s in all, far beyond the five-second wait, so a "first_open" would have shown up by
  // now.
  for (int i = 0; i < 200; ++i) AttributionWrapper::Tick(0.1);
  EXPECT_EQ(attribution->events(), std::vector<std::string>{"event app_open"});
}

TEST_F(AttributionTest, EmptyKeyOrSecretStopsTrackingAndSendsNothing) {
  for (auto [key, secret] : {std::pair<const char*, const char*>{"", "s"}, {"k", ""}}) {
    // Each pair needs a wrapper that has not been through Init, and an empty recorder, as the
    // complete call list is compared.
    AttributionWrapper::ResetForTests();
    attribution->Clear();
    AttributionWrapper::Init(key, secret);
    // Both calls come after the refused Init and must leave no record: "stop" remains the one call
    // the service receives.
    AttributionWrapper::TrackAdImpressionEvent("n", "video", "10");
    AttributionWrapper::FirstAppOpenEvent();
    EXPECT_EQ(attribution->calls(), std::vector<std::string>{"stop"});
    EXPECT_FALSE(AttributionWrapper::is_initialized());
  }
}

TEST_F(AttributionTest, ConversionValueUpdatesAreLogged) {
  AttributionWrapper::Init("key", "secret");
  auto handler = attribution->handler();
  ASSERT_NE(handler, nullptr);
  // Plays the part of the attribution service, which calls the handler that Init registered.
  handler->OnConversionValueUpdated(42);
  EXPECT_EQ(log.Count("conversion value updated to 42"), 1);
}

class EngineAnalyticsTest : public AnalyticsTest {
 protected:
  // Counts the debug store's lines from this service that contain `part`, so a test can also prove
  // that a line was written just once.
  int KitLines(const std::string& part) {
    int n = 0;
    for (const auto& line : Quorvik::SDKDebugStore::Snapshot())
      n += line.service_name == Quorvik::ServiceName::KilnAnalytics && line.message.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(EngineAnalyticsTest, StartsTheServicesAsksForConsentsAndRefusesPipl) {
  // The consents must be in place before instance() is first called, since that call already
  // begins start-up.
  engine->SetRequiredConsents({"GDPR", "PIPL"});
  EngineAnalyticsWrapper& wrapper = EngineAnalyticsWrapper::instance();
  wrapper.TrackCustomEvent("held", kiln::Json{{"a", 1}});
  EXPECT_EQ(engine->starts(), 1);
  // The result has three states: empty while start-up is running, true after success and false
  // after a failure.
  EXPECT_FALSE(EngineAnalyticsWrapper::initialized_source().has_value());
  kiln::MainThread::Drain();  // the services have started; the consents are asked for
  kiln::MainThread::Drain();  // the consents arrive
  EXPECT_EQ(EngineAnalyticsWrapper::initialized_source(), true);
  // Of the two required consents just PIPL is answered, with a refusal; nothing is sent for GDPR.
  EXPECT_EQ(engine->consents(), (std::vector<kiln::RecordingEngineAnalyticsSdk::Consent>{{"PIPL", false}}));
  EXPECT_EQ(KitLines("[KilnAnalytics] Required Consents:\nGDPR\nPIPL\n"), 1);
  EXPECT_EQ(KitLines("[KilnAnalytics] SDK Initialized"), 1);
  wrapper.TrackCustomEvent("later");
  // An event without a name is ignored, which is why two events are expected and not three.
  wrapper.TrackCustomEvent("");
  auto events = engine->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "held");
  EXPECT_EQ(events[0].parameters, (kiln::Json{{"a", 1}}));
  EXPECT_EQ(events[1].name, "later");
  // An event tracked without parameters is sent with an empty object, not with null.
  EXPECT_EQ(events[1].parameters, kiln::Json::object());
  EXPECT_EQ(KitLines("[KilnAnalytics] Tracking event: later, with parameters: \n {}"), 1);
}

TEST_F(EngineAnalyticsTest, AFailedConsentCheckIsLoggedAndStartUpGoesOn) {
  engine->SetStarted();
  engine->SetRequiredConsents({}, "no consent service");
  EngineAnalyticsWrapper::instance();
  // One drain is enough here: the services already run, so just the answer about consents is
  // awaited.
  kiln::MainThread::Drain();
  EXPECT_EQ(engine->starts(), 0) << "services already running are not started again";
  EXPECT_EQ(KitLines("[KilnAnalytics] no consent service"), 1);
  // The failed consent check is not fatal, unlike the failed start in the next test.
  EXPECT_EQ(EngineAnalyticsWrapper::initialized_source(), true);
}

TEST_F(EngineAnalyticsTest, AFailedStartDropsEventsWithOneLine) {
  engine->SetStartFailure("services unavailable");
  EngineAnalyticsWrapper& wrapper = EngineAnalyticsWrapper::instance();
  wrapper.TrackCustomEvent("held");
  kiln::MainThread::Drain();
  EXPECT_EQ(EngineAnalyticsWrapper::initialized_source(), false);
  EXPECT_EQ(KitLines("[KilnAnalytics] services unavailable"), 1);
  for (int i = 0; i < 20; ++i) wrapper.TrackCustomEvent("later");
  // The held event and the 20 later ones share one line about being dropped.
  EXPECT_EQ(KitLines("dropped"), 1);
  EXPECT_TRUE(engine->events().empty());
  // Start-up ended before the consent step, so no consent was answered.
  EXPECT_TRUE(engine->consents().empty());
}

}  // namespace
}  // namespace QuorvikTest
