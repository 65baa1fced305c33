// The in-app browser facade: what it asks the library, and its events raised on the main
// thread although the library calls back from its own.
#include <thread>

#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::IABrowser::DisplayOptions;
using Quorvik::IABrowser::QuorInAppBrowser;

using BrowserTest = NativeTest;

TEST_F(BrowserTest, OperationsReachTheLibrary) {
  QuorInAppBrowser& b = QuorInAppBrowser::instance();
  b.OpenURL("https://a.example/");
  b.OpenLocalFile("PrivacyPolicy/PrivacyPolicyNoWifi.html", DisplayOptions{true, false});
  b.LoadHTML("<p>hi</p>", DisplayOptions{false, true});
  b.SetDisplayOptions(DisplayOptions{true, true});
  b.ExecuteJS("f()");
  b.ClearCache();
  EXPECT_TRUE(b.IsInAppBrowserOpened());
  b.CloseBrowser();
  // The library works on its own thread, so the close must be finished there before the second
  // query can see it.
  browser->WaitIdle();
  EXPECT_FALSE(b.IsInAppBrowserOpened());
  EXPECT_EQ(browser->calls(), (std::vector<std::string>{
                                  "openURL https://a.example/ nav=0 input=0",
                                  "openURL file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html nav=1 input=0",
                                  "loadHTML nav=0 input=1",
                                  "setDisplayOptions nav=1 input=1",
                                  "executeJS f()",
                                  "clearCache",
                                  "isInAppBrowserOpened",
                                  "closeBrowser",
                                  "isInAppBrowserOpened",
                              }));
}

TEST_F(BrowserTest, CallbacksFromTheLibrarysThreadArriveOnTheMainThread) {
  QuorInAppBrowser& b = QuorInAppBrowser::instance();
  std::vector<std::string> heard;
  bool all_on_main = true;
  // `heard` has no lock, which relies on the handlers running on the test's own thread;
  // `all_on_main` stays false once a single handler has run elsewhere.
  auto note = [&](std::string line) {
    heard.push_back(std::move(line));
    all_on_main = all_on_main && kiln::MainThread::IsMainThread();
  };
  b.BrowserStartedLoadingEvent.Add([&](std::string url) { note("started " + url); });
  b.BrowserHttpResponseEvent.Add([&](std::string url, std::string code) { note("http " + code); });
  b.BrowserFinishedLoadingEvent.Add([&](std::string url) { note("finished " + url); });
  b.BrowserFinishedLoadingWithErrorEvent.Add([&](std::string url, std::string error) { note("error " + error); });
  b.BrowserJSCallbackEvent.Add([&](std::string text) { note("js " + text); });
  b.BrowserClosedEvent.Add([&] { note("closed"); });
  // Scripts a failure for this host before it is opened. The second page then reports "started"
  // and "error" but neither "http" nor "finished".
  browser->ScriptError("broken.example", "net::ERR_NAME_NOT_RESOLVED");
  b.OpenURL("https://a.example/");
  b.OpenURL("https://broken.example/");
  b.ExecuteJS("ping");
  b.CloseBrowser();
  browser->WaitIdle();
  // The library has finished its work by now, yet its callbacks are only queued for the main
  // thread. One frame then delivers all seven in the order they were raised.
  EXPECT_TRUE(heard.empty()) << "nothing runs on the library's thread";
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"started https://a.example/", "http 200", "finished https://a.example/",
                                             "started https://broken.example/", "error net::ERR_NAME_NOT_RESOLVED",
                                             "js ping", "closed"}));
  EXPECT_TRUE(all_on_main);
}

TEST_F(BrowserTest, CallbacksWithoutSubscribersAreDropped) {
  QuorInAppBrowser& b = QuorInAppBrowser::instance();
  b.OpenURL("https://a.example/");
  // Runs the frames in which the queued callbacks arrive, so that raising events with no handlers
  // really happens before the errors are counted.
  Settle();
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(BrowserTest, WithoutANativeEnvironmentNothingHappens) {
  kiln::android::AndroidEnvironment::SetPresent(false);
  // The reset has to follow the switch, because the facade made in SetUp was bound to the
  // recording library while the environment was present.
  QuorInAppBrowser::ResetForTests();
  QuorInAppBrowser& b = QuorInAppBrowser::instance();
  // Drops whatever the recorder holds so far, so that the empty list below speaks for the
  // operations of this test alone.
  browser->ClearCalls();
  b.OpenURL("https://a.example/");
  b.OpenLocalFile("x.html");
  b.CloseBrowser();
  EXPECT_FALSE(b.IsInAppBrowserOpened());
  EXPECT_TRUE(browser->calls().empty());
  EXPECT_GE(log.Count("QuorInAppBrowserAndroid: the browser library is not there (no native environment"), 1);
}

}  // namespace
}  // namespace QuorvikTest
