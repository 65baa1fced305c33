#pragma once
// The maker's Android in-app browser library, simulated. Its Java class
// "com.quorvik.inappbrowser.kiln.KilnBridge" (and the options class
// "com.quorvik.inappbrowser.data.DisplayOptions" with its bool fields "navigation_enabled" and
// "input_html_tags_enabled") are registered on the simulated Android environment and forward to
// the installed back end (BrowserLibrary::Current()).
//
// The simulated browser works on a thread of its own, as the device library does, and calls
// the delegate proxy ("com.quorvik.inappbrowser.kiln.IQuorBrowserEventListener") from there:
// "onBrowserStartedLoading", then "onBrowserHttpResponse" (web pages) and "onBrowserFinishedLoading",
// or "onBrowserFinishedLoadingWithError" with a "net::ERR_..." name; "onBrowserClosed";
// "onBrowserJSCallback". Web pages fail with "net::ERR_INTERNET_DISCONNECTED" while the
// application reports no internet; local pages ("file:///android_asset/<path>") are read from
// the streaming-assets folder. Tests script pages and errors.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/android_java.h"

namespace kiln::android {

inline constexpr const char* BROWSER_LIBRARY_CLASS = "com.quorvik.inappbrowser.kiln.KilnBridge";
inline constexpr const char* BROWSER_OPTIONS_CLASS = "com.quorvik.inappbrowser.data.DisplayOptions";
inline constexpr const char* BROWSER_LISTENER_INTERFACE = "com.quorvik.inappbrowser.kiln.IQuorBrowserEventListener";
inline constexpr const char* ANDROID_ASSET_PREFIX = "file:///android_asset/";

struct BrowserOptions {
  bool navigation_enabled = false;
  bool input_html_tags_enabled = false;
};

// What the browser shows: the address, the page's text (tags removed) and its options.
struct BrowserPage {
  bool open = false;
  std::string url;
  std::string text;
  BrowserOptions options;
};

class BrowserLibrary {
 public:
  virtual ~BrowserLibrary() = default;
  virtual void SetDelegate(std::shared_ptr<AndroidJavaProxy> delegate) = 0;
  virtual void OpenURL(const std::string& url, BrowserOptions options) = 0;
  virtual void LoadHTML(const std::string& html, BrowserOptions options) = 0;
  virtual void CloseBrowser() = 0;
  virtual void ExecuteJS(const std::string& command) = 0;
  virtual void ClearCache() = 0;
  virtual void SetDisplayOptions(BrowserOptions options) = 0;
  virtual bool IsInAppBrowserOpened() = 0;

  static std::shared_ptr<BrowserLibrary> Current();  // the simulated library until one is set
  static void Set(std::shared_ptr<BrowserLibrary> library);  // nullptr restores a fresh simulated one
};

class SimulatedBrowserLibrary : public BrowserLibrary {
 public:
  SimulatedBrowserLibrary();
  ~SimulatedBrowserLibrary() override;

  void SetDelegate(std::shared_ptr<AndroidJavaProxy> delegate) override;
  void OpenURL(const std::string& url, BrowserOptions options) override;
  void LoadHTML(const std::string& html, BrowserOptions options) override;
  void CloseBrowser() override;
  void ExecuteJS(const std::string& command) override;
  void ClearCache() override;
  void SetDisplayOptions(BrowserOptions options) override;
  bool IsInAppBrowserOpened() override;

  // Loads of addresses containing `url_part` fail with `error` ("net::ERR_NAME_NOT_RESOLVED" ...).
  void ScriptError(const std::string& url_part, const std::string& error);
  // The page served for an address (web pages without one get a short generic page).
  void ScriptPage(const std::string& url, const std::string& html);
  void ClearScripts();

  BrowserPage page() const;
  // Hears every page shown and the close (page.open false), on the browser's thread.
  void SetPageListener(std::function<void(const BrowserPage&)> listener);
  // Waits until the browser's thread has done everything asked of it so far.
  void WaitIdle();
  std::thread::id threadId() const { return thread_.get_id(); }

  // "<p>Hi</p> there" -> "Hi there": the text a reader sees (no head, scripts or styles),
  // whitespace folded.
  static std::string TextOf(const std::string& html);

 protected:
  void Post(std::function<void()> job);
  void Notify(const std::string& method, JArgs args);
  void Load(const std::string& url, const std::string* html, BrowserOptions options);
  void Show(BrowserPage page);

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, stopping_ = false;
  std::shared_ptr<AndroidJavaProxy> delegate_;
  std::map<std::string, std::string> errors_, pages_;
  std::function<void(const BrowserPage&)> page_listener_;
  BrowserPage page_;
  std::thread thread_;
};

// The simulated browser that also keeps every call: "openURL <url> nav=<0|1> input=<0|1>",
// "loadHTML", "closeBrowser", "executeJS <command>", "clearCache", "setDisplayOptions nav=.. input=..",
// "setDelegate", "isInAppBrowserOpened".
class RecordingBrowserLibrary : public SimulatedBrowserLibrary {
 public:
  void SetDelegate(std::shared_ptr<AndroidJavaProxy> delegate) override;
  void OpenURL(const std::string& url, BrowserOptions options) override;
  void LoadHTML(const std::string& html, BrowserOptions options) override;
  void CloseBrowser() override;
  void ExecuteJS(const std::string& command) override;
  void ClearCache() override;
  void SetDisplayOptions(BrowserOptions options) override;
  bool IsInAppBrowserOpened() override;

  std::vector<std::string> calls() const;
  void ClearCalls();

 private:
  void Add(std::string line);
  mutable std::mutex calls_mutex_;
  std::vector<std::string> calls_;
};

std::string OptionsText(BrowserOptions options);  // "nav=0 input=0"

}  // namespace kiln::android
