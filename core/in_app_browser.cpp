/*
 * Carries browser requests from the game down to a static Java bridge class, and the library's
 * callbacks back up as events. A request enters at the facade, which fills in missing display
 * options, and goes on to the Android browser, where Call() makes the Java call and turns a
 * JavaException into a log line and a fallback value. In the other direction the proxy handed to
 * setDelegate picks the listener method by its Java name, and the facade raises the matching event
 * on the main thread. The facade owns the browser and is also its listener, so it must exist
 * before the browser is made.
 */
#include "core/in_app_browser.h"

#include "core/kit_service.h"
#include "engine/platform/debug.h"

namespace Quorvik::IABrowser {

using kiln::android::AndroidJavaClass;
using kiln::android::AndroidJavaObject;
using kiln::android::JArgs;
using kiln::android::JavaException;
using kiln::android::JValue;

AndroidJavaObject DisplayOptions::ToAndroidJavaObject() const {
  AndroidJavaObject object("com.quorvik.inappbrowser.data.DisplayOptions");
  object.Set("navigation_enabled", navigation_enabled);
  object.Set("input_html_tags_enabled", input_html_tags_enabled);
  return object;
}

namespace {
// Reads argument i as text. A missing argument or one that holds another type gives "", so a
// callback with an unexpected shape still reaches the listener.
std::string Text(const JArgs& args, size_t i) {
  if (i >= args.size()) return "";
  auto* s = std::get_if<std::string>(&args[i]);
  return s ? *s : "";
}
}  // namespace

// Matches the Java method name exactly and passes the arguments on by position. A name not listed
// here goes to the base proxy, and with no listener the call is dropped before any name is
// compared.
JValue QuorInAppBrowserAndroid::QuorInAppBrowserListenerProxy::Invoke(const std::string& method, const JArgs& args) {
  if (!listener_) return {};
  if (method == "onBrowserJSCallback") listener_->OnBrowserJSCallback(Text(args, 0));
  else if (method == "onBrowserFinishedLoading") listener_->OnBrowserFinishedLoading(Text(args, 0));
  else if (method == "onBrowserStartedLoading") listener_->OnBrowserStartedLoading(Text(args, 0));
  else if (method == "onBrowserHttpResponse") listener_->OnBrowserHttpResponse(Text(args, 0), Text(args, 1));
  else if (method == "onBrowserFinishedLoadingWithError") listener_->OnBrowserFinishedLoadingWithError(Text(args, 0), Text(args, 1));
  else if (method == "onBrowserClosed") listener_->OnBrowserClosed();
  else return AndroidJavaProxy::Invoke(method, args);
  return {};
}

QuorInAppBrowserAndroid::QuorInAppBrowserAndroid(IQuorInAppBrowserListener* listener) {
  try {
    // bridge_ is filled only after setDelegate has returned. If finding the class or setting the
    // delegate throws, it stays empty, and that is the state the operations below test for.
    AndroidJavaClass bridge(BRIDGE_CLASS);
    bridge.CallStatic("setDelegate", std::make_shared<QuorInAppBrowserListenerProxy>(listener));
    bridge_ = std::move(bridge);
  } catch (const JavaException& e) {
    kiln::Debug::Log(std::string("QuorInAppBrowserAndroid: the browser library is not there (") + e.what() +
                     "); the browser does nothing");
  }
}

template <class R, class... A>
R QuorInAppBrowserAndroid::Call(const char* method, R fallback, A&&... args) {
  // The single gate to Java. R is deduced from the fallback, which is returned both when there is
  // no bridge and when the Java call throws.
  if (!bridge_) return fallback;
  try {
    // std::monostate stands for a Java method without a result, so the untyped CallStatic is used
    // and the fallback is handed back only to satisfy the return type.
    if constexpr (std::is_same_v<R, std::monostate>) {
      bridge_->CallStatic(method, std::forward<A>(args)...);
      return fallback;
    } else {
      return bridge_->CallStatic<R>(method, std::forward<A>(args)...);
    }
  } catch (const JavaException& e) {
    kiln::Debug::LogError(std::string("QuorInAppBrowserAndroid::") + method + ": " + e.what());
    return fallback;
  }
}

void QuorInAppBrowserAndroid::OpenURL(const std::string& url, const DisplayOptions& options) {
  // Call() tests the bridge too, but its arguments are evaluated first, and ToAndroidJavaObject()
  // throws without a native environment. The early return keeps that conversion from running; the
  // other methods that take options do the same.
  if (!bridge_) return;
  Call("openURL", std::monostate{}, url, options.ToAndroidJavaObject());
}
void QuorInAppBrowserAndroid::OpenLocalFile(const std::string& file_name, const DisplayOptions& options) {
  if (!bridge_) return;
  Call("openURL", std::monostate{}, std::string(LOCAL_FILE_PREFIX) + file_name, options.ToAndroidJavaObject());
}
void QuorInAppBrowserAndroid::LoadHTML(const std::string& html, const DisplayOptions& options) {
  if (!bridge_) return;
  Call("loadHTML", std::monostate{}, html, options.ToAndroidJavaObject());
}
void QuorInAppBrowserAndroid::CloseBrowser() { Call("closeBrowser", std::monostate{}); }
void QuorInAppBrowserAndroid::ExecuteJS(const std::string& js_command) { Call("executeJS", std::monostate{}, js_command); }
void QuorInAppBrowserAndroid::ClearCache() { Call("clearCache", std::monostate{}); }
void QuorInAppBrowserAndroid::SetDisplayOptions(const DisplayOptions& options) {
  if (!bridge_) return;
  Call("setDisplayOptions", std::monostate{}, options.ToAndroidJavaObject());
}
// The fallback false makes R bool, so a missing bridge or a failed call reads as a closed browser.
bool QuorInAppBrowserAndroid::IsInAppBrowserOpened() { return Call("isInAppBrowserOpened", false); }

namespace {
QuorInAppBrowser* the_instance = nullptr;
}

QuorInAppBrowser& QuorInAppBrowser::instance() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Never freed: the library may still call back from its thread while the process ends.
    the_instance = new QuorInAppBrowser();
    // the_instance is assigned before this line because the browser's constructor hands the
    // pointer to the library as its listener.
    the_instance->browser_ = std::make_unique<QuorInAppBrowserAndroid>(the_instance);
  });
  return *the_instance;
}

void QuorInAppBrowser::OpenURL(const std::string& url, std::optional<DisplayOptions> options) {
  // A caller that gives no options gets the defaults, with both flags false.
  browser_->OpenURL(url, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void QuorInAppBrowser::OpenLocalFile(const std::string& file_name, std::optional<DisplayOptions> options) {
  browser_->OpenLocalFile(file_name, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void QuorInAppBrowser::LoadHTML(const std::string& html, std::optional<DisplayOptions> options) {
  browser_->LoadHTML(html, options.value_or(DisplayOptions::GetDefaultOptions()));
}
void QuorInAppBrowser::CloseBrowser() { browser_->CloseBrowser(); }
void QuorInAppBrowser::ExecuteJS(const std::string& js_command) { browser_->ExecuteJS(js_command); }
void QuorInAppBrowser::ClearCache() { browser_->ClearCache(); }
void QuorInAppBrowser::SetDisplayOptions(const DisplayOptions& options) { browser_->SetDisplayOptions(options); }
bool QuorInAppBrowser::IsInAppBrowserOpened() { return browser_->IsInAppBrowserOpened(); }

// These listener methods run on the library's thread, so they only hand the event over to the main
// thread and never call subscribers directly.
void QuorInAppBrowser::OnBrowserJSCallback(const std::string& callback) { BrowserJSCallbackEvent.RaiseOnMainThread(callback); }
void QuorInAppBrowser::OnBrowserFinishedLoading(const std::string& url) { BrowserFinishedLoadingEvent.RaiseOnMainThread(url); }
void QuorInAppBrowser::OnBrowserStartedLoading(const std::string& url) { BrowserStartedLoadingEvent.RaiseOnMainThread(url); }
void QuorInAppBrowser::OnBrowserHttpResponse(const std::string& url, const std::string& status_code) {
  BrowserHttpResponseEvent.RaiseOnMainThread(url, status_code);
}
void QuorInAppBrowser::OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) {
  BrowserFinishedLoadingWithErrorEvent.RaiseOnMainThread(url, error);
}
void QuorInAppBrowser::OnBrowserClosed() { BrowserClosedEvent.RaiseOnMainThread(); }

void QuorInAppBrowser::ResetForTests() {
  QuorInAppBrowser& b = instance();
  b.BrowserJSCallbackEvent.Clear();
  b.BrowserFinishedLoadingEvent.Clear();
  b.BrowserStartedLoadingEvent.Clear();
  b.BrowserHttpResponseEvent.Clear();
  b.BrowserFinishedLoadingWithErrorEvent.Clear();
  b.BrowserClosedEvent.Clear();
  // Making a new browser looks the bridge up again and registers a new proxy through setDelegate;
  // the old browser is destroyed only after that.
  b.browser_ = std::make_unique<QuorInAppBrowserAndroid>(&b);
}

}  // namespace Quorvik::IABrowser

// Only a reset step is given, since the browser needs no start or frame step: instance() makes it
// on first use.
QUORVIK_KIT_SERVICE(QuorInAppBrowser, {.name = "QuorInAppBrowser", .order = 810,
                                       .reset = [] { Quorvik::IABrowser::QuorInAppBrowser::ResetForTests(); }})
