// The simulated tools and browser libraries through their Java classes, as the kit calls them.
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/android/android_java.h"
#include "engine/android/named_messages.h"
#include "engine/core/game_object.h"
#include "engine/platform/files.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/android/android_fixture.h"

namespace kiln::test_libraries {

// The tools library's events as the scene object receives them.
class EventSink : public Behaviour, public MessageReceiver {
  KILN_COMPONENT(EventSink, Behaviour)

 public:
  // Returning false tells the sender that this component does not take the method. The text must
  // be valid JSON, as parse throws otherwise.
  bool ReceiveMessage(const std::string& method, const std::string& text) override {
    if (method != "OnReceiveNativeEvent") return false;
    events.push_back(nlohmann::json::parse(text));
    return true;
  }
  std::vector<nlohmann::json> events;
};

}  // namespace kiln::test_libraries

KILN_REGISTER(kiln::test_libraries::EventSink)

namespace kiln::android::test {
namespace {

using kiln::test_libraries::EventSink;

// Follows a call through the whole chain: the Java class passes it to the recording library, whose
// events come back as named messages to the EventSink on the "Tools" scene object.
class ToolsLibraryTest : public AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    library = std::make_shared<RecordingToolsLibrary>();
    // Installed before the first call below, so that setEventObjectName already reaches the
    // recording library.
    ToolsLibrary::Set(library);
    SceneManager::LoadSceneFromJson({{"objects", Json::array({{{"name", "Tools"}, {"components", Json::array({{{"type", "EventSink"}}})}}})}}, "s");
    // The scene owns the component, so sink is a plain pointer that is valid while the scene is
    // loaded.
    sink = GameObject::Find("Tools")->GetComponent<EventSink>();
    tools.emplace(TOOLS_LIBRARY_CLASS);
    // Has to equal the name in the scene JSON above, since events are addressed to an object by
    // name.
    tools->CallStatic("setEventObjectName", std::string("Tools"));
  }
  void TearDown() override {
    // Releases the class handle while the environment is still up.
    tools.reset();
    AndroidTest::TearDown();
  }
  std::shared_ptr<RecordingToolsLibrary> library;
  EventSink* sink = nullptr;
  // Optional because the class can be built only once SetUp has switched the environment on;
  // without one its constructor throws.
  std::optional<AndroidJavaClass> tools;
};

TEST_F(ToolsLibraryTest, StoreAndFiguresAnswerAtOnce) {
  tools->CallStatic("setValue", std::string("k"), std::string("v"));
  EXPECT_EQ(tools->CallStatic<std::string>("getValue", std::string("k"), std::string("d")), "v");
  EXPECT_EQ(tools->CallStatic<std::string>("getValue", std::string("other"), std::string("d")), "d");
  tools->CallStatic("removeValue", std::string("k"));
  EXPECT_EQ(tools->CallStatic<std::string>("getValue", std::string("k"), std::string("d")), "d");
  library->SetMemoryFigures(123, 4096);
  EXPECT_EQ(tools->CallStatic<int>("getCurrentlyUsedMemory"), 123);
  EXPECT_EQ(tools->CallStatic<int>("getTotalAvailableMemory"), 4096);
  library->SetPackageData({"assets/a.json", "com.quorvik.app"});
  // A part of an entry is enough: "quorvik" is found inside "com.quorvik.app".
  EXPECT_TRUE(tools->CallStatic<bool>("containsDataInPackage", std::string("quorvik")));
  EXPECT_FALSE(tools->CallStatic<bool>("containsDataInPackage", std::string("absent")));
  EXPECT_EQ(tools->CallStatic<std::string>("getInstallReferrer"), SimulatedToolsLibrary::DEFAULT_INSTALL_REFERRER);
  // The three lookups are the stored key, the unknown key and the key after its removal.
  EXPECT_EQ(library->callsOf("getValue").size(), 3u);
}

TEST_F(ToolsLibraryTest, EventsArriveAsNamedMessages) {
  library->SetInstallReferrer("utm_source=test");
  tools->CallStatic("requestDeviceId");
  tools->CallStatic("requestInstallReferer");
  // Even without a delay, events are not delivered inside the call that asked for them. One frame
  // later both are there, in the order of the requests.
  EXPECT_TRUE(sink->events.empty());
  Frames(1);
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(sink->events[0]["key"], "receivedDeviceAppSetId");
  EXPECT_EQ(sink->events[0]["value"], SimulatedToolsLibrary::DEFAULT_APP_SET_ID);
  EXPECT_EQ(sink->events[1]["key"], "receivedInstallReferer");
  EXPECT_EQ(sink->events[1]["value"], "utm_source=test");
}

TEST_F(ToolsLibraryTest, AsyncAnswersAfterTheDelayOrNever) {
  library->SetAnswerDelay(0.5);
  tools->CallStatic("setValueAsync", std::string("k"), std::string("v"));
  tools->CallStatic("getValueAsync", std::string("k"), std::string("d"));
  // 20 frames of 1/60 s make about 0.33 s, short of the 0.5 s delay. The next 20 bring it to about
  // 0.67 s, past it.
  Frames(20);
  EXPECT_TRUE(sink->events.empty()) << "answers wait for the delay";
  Frames(20);
  ASSERT_EQ(sink->events.size(), 2u);
  // The event's value is itself JSON held in a string, so it is parsed a second time.
  auto set = nlohmann::json::parse(sink->events[0]["value"].get<std::string>());
  auto get = nlohmann::json::parse(sink->events[1]["value"].get<std::string>());
  EXPECT_EQ(sink->events[0]["key"], "receivedAsyncValue");
  EXPECT_EQ(set, (nlohmann::json{{"operation", "set"}, {"key", "k"}, {"value", "v"}}));
  // The answer is the stored "v" and not the default "d", so the earlier set had taken effect
  // before this get was answered.
  EXPECT_EQ(get, (nlohmann::json{{"operation", "get"}, {"key", "k"}, {"value", "v"}}));
  library->SetNeverAnswer(true);
  tools->CallStatic("getValueAsync", std::string("k"), std::string("d"));
  // 120 frames are 2 s, four times the delay, so an answer that was merely late would have
  // arrived.
  Frames(120);
  EXPECT_EQ(sink->events.size(), 2u);
}

TEST_F(ToolsLibraryTest, PlatformNameAppIdAndDebugMode) {
  tools->CallStatic("setPlatformName", std::string("android"));
  tools->CallStatic("setProductionAppId", std::string("77"));
  tools->CallStatic("setDebugMode", true);
  EXPECT_EQ(library->platformName(), "android");
  EXPECT_EQ(library->productionAppId(), "77");
  EXPECT_TRUE(library->debugMode());
  EXPECT_EQ(library->eventObjectName(), "Tools");
  EXPECT_THROW(tools->CallStatic("setDebugMode", std::string("yes")), JavaException);
}

// What the browser's delegate heard, with the thread it was called on.
struct BrowserEvents : AndroidJavaProxy {
  BrowserEvents() : AndroidJavaProxy(BROWSER_LISTENER_INTERFACE) {}
  JValue Invoke(const std::string& method, const JArgs& args) override {
    // Records the method name and its string arguments, separated by spaces. Arguments of other
    // types are left out, so the "200" expected below must arrive as a string.
    std::string line = method;
    for (const JValue& a : args)
      if (auto* s = std::get_if<std::string>(&a)) line += " " + *s;
    // The library calls this on its own thread while the test may be taking the lines.
    std::lock_guard lock(mutex);
    lines.push_back(line);
    // One call on the main thread turns this false for good.
    off_main = off_main && !MainThread::IsMainThread();
    return {};
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    // Leaves the list empty, so the next Take returns just what was heard since this one.
    return std::exchange(lines, {});
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  // Starts true and would stay so with no calls, so it means something only once events are known
  // to have arrived.
  bool off_main = true;
};

// Drives the recording browser library through its Java class and listens with a BrowserEvents
// delegate. Pages are handled on the library's thread, so tests call WaitIdle before looking at
// events.
class BrowserLibraryTest : public AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    library = std::make_shared<RecordingBrowserLibrary>();
    BrowserLibrary::Set(library);
    browser.emplace(BROWSER_LIBRARY_CLASS);
    events = std::make_shared<BrowserEvents>();
    browser->CallStatic("setDelegate", events);
  }
  void TearDown() override {
    browser.reset();
    // Lets the library's thread finish before the base class resets the environment and replaces
    // the library under it.
    library->WaitIdle();
    AndroidTest::TearDown();
  }
  AndroidJavaObject Options(bool nav) {
    AndroidJavaObject o(BROWSER_OPTIONS_CLASS);
    o.Set("navigation_enabled", nav);
    return o;
  }
  std::shared_ptr<RecordingBrowserLibrary> library;
  std::optional<AndroidJavaClass> browser;
  std::shared_ptr<BrowserEvents> events;
};

TEST_F(BrowserLibraryTest, WebPageLoadsOnTheLibrarysThread) {
  library->ScriptPage("https://a.example/p", "<html><body><h1>Policy</h1><p>We keep nothing.</p></body></html>");
  browser->CallStatic("openURL", std::string("https://a.example/p"), Options(false));
  // Asked without waiting: the browser counts as open as soon as openURL returns, not once the
  // page has loaded.
  EXPECT_TRUE(browser->CallStatic<bool>("isInAppBrowserOpened"));
  library->WaitIdle();
  EXPECT_EQ(events->Take(), (std::vector<std::string>{"onBrowserStartedLoading https://a.example/p",
                                                      "onBrowserHttpResponse https://a.example/p 200",
                                                      "onBrowserFinishedLoading https://a.example/p"}));
  EXPECT_TRUE(events->off_main);
  // Tags are dropped, and the heading and the paragraph are joined by a space.
  EXPECT_EQ(library->page().text, "Policy We keep nothing.");
  EXPECT_EQ(log.Count("[browser] showing https://a.example/p (nav=0 input=0): Policy We keep nothing."), 1);
  browser->CallStatic("closeBrowser");
  library->WaitIdle();
  EXPECT_EQ(events->Take(), (std::vector<std::string>{"onBrowserClosed"}));
  EXPECT_FALSE(browser->CallStatic<bool>("isInAppBrowserOpened"));
  // The delegate was set in SetUp, ahead of the test body, so it is the first recorded call.
  EXPECT_EQ(library->calls().front(), "setDelegate");
}

TEST_F(BrowserLibraryTest, ScriptedAndOfflineErrors) {
  struct Case {
    const char* url;
    bool online;
    const char* error;  // "" when the page loads
  };
  library->ScriptError("timeout.example", "net::ERR_CONNECTION_TIMED_OUT");
  // The same a.example address appears offline and online, so the difference comes from the
  // connection alone. It also loads without a scripted page. The path with ".." gets the same
  // error as a missing file.
  std::vector<Case> cases = {
      {"https://timeout.example/", true, "net::ERR_CONNECTION_TIMED_OUT"},
      {"https://a.example/", false, "net::ERR_INTERNET_DISCONNECTED"},
      {"https://a.example/", true, ""},
      {"file:///android_asset/missing.html", true, "net::ERR_FILE_NOT_FOUND"},
      {"file:///android_asset/../secret.html", true, "net::ERR_FILE_NOT_FOUND"},
      {"javascript:alert(1)", true, "net::ERR_UNKNOWN_URL_SCHEME"},
  };
  for (const Case& c : cases) {
    // Set for every row, so the offline row does not carry over to the next.
    Application::SetInternetReachable(c.online);
    browser->CallStatic("openURL", std::string(c.url), Options(true));
    library->WaitIdle();
    std::vector<std::string> heard = events->Take();
    ASSERT_FALSE(heard.empty()) << c.url;
    // Compares the last event only; whatever was reported before the outcome is not checked.
    if (*c.error) EXPECT_EQ(heard.back(), std::string("onBrowserFinishedLoadingWithError ") + c.url + " " + c.error);
    else EXPECT_EQ(heard.back(), std::string("onBrowserFinishedLoading ") + c.url);
  }
}

TEST_F(BrowserLibraryTest, LocalPagesComeFromTheStreamingAssets) {
  // The process id keeps test processes running side by side out of each other's folder.
  std::string folder = ::testing::TempDir() + "/browser_assets_" + std::to_string(::getpid());
  EnsureDirectory(folder + "/Pages");
  WriteFileAtomic(folder + "/Pages/page.html",
                  "<html><head><title>T</title><style>p {}</style></head><body><p>Offline</p><script>var x = 1;</script></body></html>");
  Application::SetStreamingAssetsPath(folder);
  // Offline on purpose: a page from the assets must load without a connection.
  Application::SetInternetReachable(false);
  browser->CallStatic("openURL", std::string("file:///android_asset/Pages/page.html"), Options(true));
  library->WaitIdle();
  EXPECT_EQ(events->Take().back(), "onBrowserFinishedLoading file:///android_asset/Pages/page.html");
  // The title, style and script contents are not part of the page's text.
  EXPECT_EQ(library->page().text, "Offline");
  EXPECT_TRUE(library->page().options.navigation_enabled);
  AndroidJavaObject off(BROWSER_OPTIONS_CLASS);
  browser->CallStatic("setDisplayOptions", off);
  // A new options object has navigation off, and setting it changes the page already showing,
  // without a reload or a wait.
  EXPECT_FALSE(library->page().options.navigation_enabled);
  browser->CallStatic("executeJS", std::string("go()"));
  library->WaitIdle();
  // The simulated callback hands back the script text itself.
  EXPECT_EQ(events->Take(), (std::vector<std::string>{"onBrowserJSCallback go()"}));
}

}  // namespace
}  // namespace kiln::android::test
