// The tools facade: start-up, the library's events, and every bridge call with no native
// environment (its fallback) and on the simulated library (its answer).
#include <chrono>
#include <thread>

#include "core/app_config.h"
#include "core/quor_tools_android.h"
#include "core/quor_tools_dummy.h"
#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/memory_info.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfig;
using Quorvik::QuorTools;
using Quorvik::Tools::QuorToolsAndroid;

using ToolsTest = NativeTest;

// The object's name goes to the library before init, so the library knows where its events belong
// by the time it starts. The exact list fixes that order and shows that each start-up call is made
// once.
TEST_F(ToolsTest, StartsTheLibraryOnce) {
  QuorTools* facade = LoadToolsScene("NativeTools");
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(QuorTools::isInitialized);
  EXPECT_EQ(tools->calls(), (std::vector<std::string>{"setEventObjectName NativeTools", "init", "setPlatformName android"}));
  // A facade arriving with a later scene goes; the first one keeps working.
  kiln::SceneManager::LoadSceneFromJson(
      {{"objects", kiln::Json::array({{{"name", "Copy"}, {"components", kiln::Json::array({{{"type", "QuorTools"}}})}}})}}, "second");
  Frames(2);
  // The later facade's object is removed as well, and the instance still points to the first. A
  // single init call shows that the copy did not start the library again on its way out.
  EXPECT_EQ(kiln::GameObject::Find("Copy"), nullptr);
  EXPECT_EQ(QuorTools::instance(), facade);
  EXPECT_EQ(tools->callsOf("init").size(), 1u);
  EXPECT_TRUE(QuorTools::ContainsDataInPackage("com.quorvik"));
}

// The facade keeps checking the configuration's state frame by frame. Thirty frames without a
// loaded state send nothing; two frames after it turns loaded the id has gone out, and five more
// frames do not repeat it.
TEST_F(ToolsTest, ProductionAppIdWaitsForTheConfiguration) {
  LoadToolsScene();
  Frames(30);
  EXPECT_TRUE(tools->callsOf("setProductionAppId").empty()) << "never sent while the configuration loads";
  AppConfig::production_app_id = "4242";
  // The id is filled in before the state changes, because the loaded state is the signal to send
  // it.
  AppConfig::state = AppConfig::STATE_LOADED;
  Frames(2);
  EXPECT_EQ(tools->callsOf("setProductionAppId"), (std::vector<std::string>{"setProductionAppId 4242"}));
  Frames(5);
  EXPECT_EQ(tools->callsOf("setProductionAppId").size(), 1u);
}

TEST_F(ToolsTest, TestModeTurnsOnDebugMode) {
  Quorvik::SavedData::Init();
  // The flag must be in saved data before the scene loads, since the facade picks it up while
  // starting, and saved data must be initialised before it can take the value.
  Quorvik::SavedData::SetInt(Quorvik::SDKDebug::TestModeKey(Quorvik::ServiceName::QuorTools), 1);
  LoadToolsScene();
  Frames(1);
  EXPECT_EQ(tools->callsOf("setDebugMode"), (std::vector<std::string>{"setDebugMode true"}));
}

// Runs one table of calls twice, first against the simulated library and then with no native
// environment. In the first pass a call must give the library's answer and be heard once; in the
// second it must give its fallback and reach nothing. An empty library_call marks calls that stay
// away from the library even when it is there, such as EncryptAES256, whose answer is "" in both
// passes.
TEST_F(ToolsTest, EveryCallOnTheSimulatedLibraryAndWithoutANativeEnvironment) {
  struct Case {
    const char* what;
    std::function<std::string()> call;
    const char* answer;    // on the simulated library
    const char* fallback;  // with no native environment
    const char* library_call;  // what the library heard ("" for none)
  };
  std::vector<Case> cases = {
      {"SetDebugMode", [] { QuorTools::SetDebugMode(true); return std::string(); }, "", "", "setDebugMode true"},
      {"SetPlatformName", [] { QuorTools::SetPlatformName("android"); return std::string(); }, "", "", "setPlatformName android"},
      {"SetProductionAppId", [] { QuorTools::SetProductionAppId("9"); return std::string(); }, "", "", "setProductionAppId 9"},
      {"ContainsDataInPackage", [] { return std::string(QuorTools::ContainsDataInPackage("quorvik") ? "true" : "false"); }, "true", "false",
       "containsDataInPackage quorvik"},
      {"RequestDeviceId", [] { QuorTools::RequestDeviceId(); return std::string(); }, "", "", "requestDeviceId"},
      {"RequestInstallReferer", [] { QuorTools::RequestInstallReferer(); return std::string(); }, "", "", "requestInstallReferer"},
      {"GetCurrentlyUsedMemory", [] { return std::to_string(QuorTools::GetCurrentlyUsedMemory()); }, "321", "-1", "getCurrentlyUsedMemory"},
      {"GetTotalAvailableMemory", [] { return std::to_string(QuorTools::GetTotalAvailableMemory()); }, "2048", "-1", "getTotalAvailableMemory"},
      {"GetInstallReferrer", [] { return QuorTools::GetInstallReferrer(); }, "utm_source=google-play&utm_medium=organic", "",
       "getInstallReferrer"},
      {"RemoveValueAsync", [] { QuorTools::bridge()->RemoveValueAsync("k3"); return std::string(); }, "", "", "removeValueAsync k3"},
      {"GetSharedStoragePath", [] { return QuorTools::GetSharedStoragePath(); }, "", "", ""},
      {"EncryptAES256", [] { return QuorTools::EncryptAES256("x"); }, "", "", ""},
      {"DecryptAES256", [] { return QuorTools::DecryptAES256("x"); }, "", "", ""},
      {"GetValue", [] { return QuorTools::GetValue("k", "fallback"); }, "stored", "fallback", "getValue"},
      {"SetValue", [] { QuorTools::SetValue("k2", "v"); return std::string(); }, "", "", "setValue"},
      {"RemoveValue", [] { QuorTools::RemoveValue("k2"); return std::string(); }, "", "", "removeValue"},
  };
  for (bool present : {true, false}) {
    SCOPED_TRACE(present ? "simulated library" : "no native environment");
    // The bridge decides at start-up whether a native object exists, so the services and the
    // player loop are reset and the environment is switched before the scene is loaded again.
    Quorvik::KitServices::ResetAllForTests();
    kiln::PlayerLoop::ResetAll();
    kiln::android::AndroidEnvironment::SetPresent(present);
    tools->SetPackageData({"com.quorvik.app.test"});
    // These two figures are what the memory rows of the table expect back, as the texts "321" and
    // "2048".
    tools->SetMemoryFigures(321, 2048);
    LoadToolsScene();
    auto* android = dynamic_cast<QuorToolsAndroid*>(QuorTools::bridge());
    ASSERT_NE(android, nullptr) << "the facade always takes the Android bridge";
    EXPECT_EQ(android->hasBridgeObject(), present);
    // Gives the GetValue row something to find. Without a native environment nothing is kept, and
    // the same row gets "fallback".
    QuorTools::SetValue("k", "stored");
    for (const Case& c : cases) {
      // Cleared before each row, so that the list holds just the calls this row caused, not those
      // of start-up or of the SetValue above.
      tools->ClearCalls();
      EXPECT_EQ(c.call(), present ? c.answer : c.fallback) << c.what;
      std::vector<std::string> heard = tools->calls();
      if (!present || !*c.library_call) {
        EXPECT_TRUE(heard.empty()) << c.what;
      } else {
        ASSERT_EQ(heard.size(), 1u) << c.what;
        // Only the beginning is compared, because the value calls are followed by arguments that
        // the table does not list.
        EXPECT_EQ(heard[0].rfind(c.library_call, 0), 0u) << c.what << ": " << heard[0];
      }
    }
  }
  // The missing environment is logged once at start-up and not again for each call that falls
  // back.
  EXPECT_EQ(log.Count("QuorToolsAndroid::Init: the tools library is not there (no native environment"), 1);
}

TEST_F(ToolsTest, AsyncCallsWithoutANativeEnvironmentEndInTheirDefaults) {
  kiln::android::AndroidEnvironment::SetPresent(false);
  LoadToolsScene();
  // Both variables start with values that the callbacks must not deliver, so an unchanged one
  // shows that its callback has not run.
  std::string got = "unset";
  bool set = true;
  QuorTools::GetValueAsync("k", [&](const std::string& v) { got = v; }, "default");
  QuorTools::SetValueAsync("other", "v", [&](bool ok) { set = ok; });
  // Sleeping gives background work real time, and the frame lets a finished operation call back.
  // The loop ends early once both have answered, and 400 rounds bound the wait if one does not.
  for (int i = 0; i < 400 && (got == "unset" || set); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_EQ(got, "default");
  EXPECT_FALSE(set);
  EXPECT_TRUE(tools->calls().empty());
}

TEST_F(ToolsTest, LibraryEventsReachTheirListeners) {
  LoadToolsScene();
  std::vector<std::string> ids, referrers;
  QuorTools::onReceivedDeviceAppSetId = [&](const std::string& id) { ids.push_back(id); };
  QuorTools::onReceivedInstallReferer = [&](const std::string& r) { referrers.push_back(r); };
  tools->SetInstallReferrer("utm_source=friend&utm_medium=link");
  QuorTools::RequestDeviceId();
  QuorTools::RequestInstallReferer();
  // The answers come back as events, so the listeners are checked after a frame and not straight
  // after the requests.
  Frames(1);
  EXPECT_EQ(ids, (std::vector<std::string>{kiln::android::SimulatedToolsLibrary::DEFAULT_APP_SET_ID}));
  EXPECT_EQ(referrers, (std::vector<std::string>{"utm_source=friend&utm_medium=link"}));
  // A referrer already kept in saved data is answered at once, without asking the library.
  QuorTools::installRefererFromSavedData = [&] {
    referrers.push_back("saved");
    return true;
  };
  tools->ClearCalls();
  QuorTools::RequestInstallReferer();
  EXPECT_EQ(referrers.back(), "saved");
  EXPECT_TRUE(tools->calls().empty());
}

// Texts without a key are dropped silently, whereas text that is not a JSON object, an unknown key
// and a known key with unusable data are each logged once. For receivedAsyncValue the value must
// itself be JSON text, so "oops" counts as too few arguments. None of the cases may reach a
// listener or leave an entry in the list of answers.
TEST_F(ToolsTest, MalformedAndUnknownMessages) {
  LoadToolsScene();
  int heard = 0;
  QuorTools::onReceivedDeviceAppSetId = [&](const std::string&) { ++heard; };
  struct Case {
    const char* text;
    const char* logged;  // "" when nothing is logged
  };
  std::vector<Case> cases = {
      {"", ""},
      {"{}", ""},
      {R"({"value":"x"})", ""},
      {"not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"key":"somethingElse","value":"v"})", "Event not registered. Received Key = somethingElse, Values = v."},
      {R"({"key":"receivedDeviceAppSetId"})", "Failed invoking 'receivedDeviceAppSetId' event. Too few event arguments provided."},
      {R"({"key":"receivedAsyncValue","value":"oops"})", "Failed invoking 'receivedAsyncValue' event. Too few event arguments provided."},
  };
  for (const Case& c : cases) {
    log.Clear();
    // The message goes by object name and method name, the way the library's events arrive;
    // "QuorTools" is the name the facade has when LoadToolsScene is given none.
    kiln::NamedMessages::Send("QuorTools", "OnReceiveNativeEvent", c.text);
    Frames(1);
    if (*c.logged) EXPECT_EQ(log.Count(c.logged), 1) << c.text;
    else EXPECT_EQ(log.Count("QuorTools"), 0) << c.text;
  }
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(QuorTools::receivedAsyncValues.empty());
  // Answers of operations no routine waits for stay in the list.
  kiln::NamedMessages::Send("QuorTools", "OnReceiveNativeEvent",
                            R"({"key":"receivedAsyncValue","value":"{\"operation\":\"file_get\",\"key\":\"a\",\"value\":\"b\"}"})");
  Frames(3);
  ASSERT_EQ(QuorTools::receivedAsyncValues.size(), 1u);
  // The inner JSON travels as an escaped string and is taken apart into fields. The entry is still
  // there after three frames because nobody has asked for the key "a".
  EXPECT_EQ(QuorTools::receivedAsyncValues[0].operation, "file_get");
}

// The dummy answers from the engine itself, while the iOS bridge gives fallbacks. They differ on
// GetValue: the dummy returns "" whatever default is passed, and iOS returns the default.
TEST(ToolsDummyTest, DummyAndStubAnswers) {
  Quorvik::Tools::QuorToolsDummy dummy;
  std::vector<std::string> referrers;
  Quorvik::QuorTools::onReceivedInstallReferer = [&](const std::string& r) { referrers.push_back(r); };
  dummy.RequestInstallReferer();
  EXPECT_EQ(referrers, (std::vector<std::string>{"utm_source=google-play&utm_medium=organic"}));
  // The listener is static and holds a reference to the local vector, so it must be removed before
  // this test ends. No fixture is here to do it.
  Quorvik::QuorTools::onReceivedInstallReferer = nullptr;
  int64_t heap_mb = kiln::MemoryInfo::usedHeapSizeBytes() / 1048576;
  // 1048576 bytes make one megabyte. The heap is read at two different moments, so the figures may
  // differ a little, and 16 MB is allowed.
  EXPECT_NEAR(dummy.GetCurrentlyUsedMemory(), heap_mb, 16);
  EXPECT_EQ(dummy.GetTotalAvailableMemory(), kiln::MemoryInfo::systemMemorySizeMB());
  EXPECT_EQ(dummy.GetValue("k", "d"), "");
  EXPECT_FALSE(dummy.ContainsDataInPackage("x"));
  Quorvik::Tools::QuorToolsIOS ios;
  EXPECT_EQ(ios.GetValue("k", "d"), "d");
  EXPECT_EQ(ios.GetCurrentlyUsedMemory(), -1);
  EXPECT_EQ(ios.GetTotalAvailableMemory(), -1);
}

}  // namespace
}  // namespace QuorvikTest
