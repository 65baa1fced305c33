#pragma once
// QuorInAppBrowser (Quorvik.IABrowser): the kit's facade over the maker's in-app browser library,
// which shows web pages and local HTML over the game. It forwards each operation to one
// IQuorInAppBrowser and turns the library's callbacks into six events.
//
// The library calls back on a thread of its own; the facade raises every event on the main
// thread (posted with MainThread::Post), so subscribers may touch the game. Subscribing and
// unsubscribing are safe from any thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/android/android_java.h"
#include "engine/platform/handler_list.h"

namespace Quorvik::IABrowser {

struct DisplayOptions {
  bool navigation_enabled = false;
  bool input_html_tags_enabled = false;
  static DisplayOptions GetDefaultOptions() { return {}; }
  // A new "com.quorvik.inappbrowser.data.DisplayOptions" with both fields set. Throws
  // JavaException without a native environment.
  kiln::android::AndroidJavaObject ToAndroidJavaObject() const;
  bool operator==(const DisplayOptions&) const = default;
};

class IQuorInAppBrowser {
 public:
  virtual ~IQuorInAppBrowser() = default;
  virtual void OpenURL(const std::string& url, const DisplayOptions& options) = 0;
  virtual void OpenLocalFile(const std::string& file_name, const DisplayOptions& options) = 0;
  virtual void LoadHTML(const std::string& html, const DisplayOptions& options) = 0;
  virtual void CloseBrowser() = 0;
  virtual void ExecuteJS(const std::string& js_command) = 0;
  virtual void ClearCache() = 0;
  virtual void SetDisplayOptions(const DisplayOptions& options) = 0;
  virtual bool IsInAppBrowserOpened() = 0;
};

class IQuorInAppBrowserListener {
 public:
  virtual ~IQuorInAppBrowserListener() = default;
  virtual void OnBrowserJSCallback(const std::string& callback) = 0;
  virtual void OnBrowserFinishedLoading(const std::string& url) = 0;
  virtual void OnBrowserStartedLoading(const std::string& url) = 0;
  virtual void OnBrowserHttpResponse(const std::string& url, const std::string& status_code) = 0;
  virtual void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) = 0;
  virtual void OnBrowserClosed() = 0;
};

class QuorInAppBrowserDummy : public IQuorInAppBrowser {
 public:
  void OpenURL(const std::string&, const DisplayOptions&) override {}
  void OpenLocalFile(const std::string&, const DisplayOptions&) override {}
  void LoadHTML(const std::string&, const DisplayOptions&) override {}
  void CloseBrowser() override {}
  void ExecuteJS(const std::string&) override {}
  void ClearCache() override {}
  void SetDisplayOptions(const DisplayOptions&) override {}
  bool IsInAppBrowserOpened() override { return false; }
};

// The library's Android class "com.quorvik.inappbrowser.kiln.KilnBridge". Without a native
// environment nothing is set up and every operation does nothing (IsInAppBrowserOpened false).
class QuorInAppBrowserAndroid : public IQuorInAppBrowser {
 public:
  static constexpr const char* BRIDGE_CLASS = "com.quorvik.inappbrowser.kiln.KilnBridge";
  static constexpr const char* LISTENER_INTERFACE = "com.quorvik.inappbrowser.kiln.IQuorBrowserEventListener";
  static constexpr const char* LOCAL_FILE_PREFIX = "file:///android_asset/";

  // Forwards the library's calls of the listener interface to a listener.
  class QuorInAppBrowserListenerProxy : public kiln::android::AndroidJavaProxy {
   public:
    explicit QuorInAppBrowserListenerProxy(IQuorInAppBrowserListener* listener)
        : AndroidJavaProxy(LISTENER_INTERFACE), listener_(listener) {}
    kiln::android::JValue Invoke(const std::string& method, const kiln::android::JArgs& args) override;

   private:
    IQuorInAppBrowserListener* listener_;
  };

  explicit QuorInAppBrowserAndroid(IQuorInAppBrowserListener* listener);
  void OpenURL(const std::string& url, const DisplayOptions& options) override;
  void OpenLocalFile(const std::string& file_name, const DisplayOptions& options) override;
  void LoadHTML(const std::string& html, const DisplayOptions& options) override;
  void CloseBrowser() override;
  void ExecuteJS(const std::string& js_command) override;
  void ClearCache() override;
  void SetDisplayOptions(const DisplayOptions& options) override;
  bool IsInAppBrowserOpened() override;
  bool hasBridge() const { return bridge_.has_value(); }

 private:
  template <class R, class... A>
  R Call(const char* method, R fallback, A&&... args);
  std::optional<kiln::android::AndroidJavaClass> bridge_;
};

class QuorInAppBrowser : public IQuorInAppBrowserListener {
 public:
  // The facade, made on first use with its Android browser.
  static QuorInAppBrowser& instance();

  void OpenURL(const std::string& url, std::optional<DisplayOptions> options = std::nullopt);
  void OpenLocalFile(const std::string& file_name, std::optional<DisplayOptions> options = std::nullopt);
  void LoadHTML(const std::string& html, std::optional<DisplayOptions> options = std::nullopt);
  void CloseBrowser();
  void ExecuteJS(const std::string& js_command);
  void ClearCache();
  void SetDisplayOptions(const DisplayOptions& options);
  bool IsInAppBrowserOpened();

  kiln::HandlerList<std::string> BrowserJSCallbackEvent;
  kiln::HandlerList<std::string> BrowserFinishedLoadingEvent;
  kiln::HandlerList<std::string> BrowserStartedLoadingEvent;
  kiln::HandlerList<std::string, std::string> BrowserHttpResponseEvent;
  kiln::HandlerList<std::string, std::string> BrowserFinishedLoadingWithErrorEvent;
  kiln::HandlerList<> BrowserClosedEvent;

  // Listener side: each posts its event to the main thread.
  void OnBrowserJSCallback(const std::string& callback) override;
  void OnBrowserFinishedLoading(const std::string& url) override;
  void OnBrowserStartedLoading(const std::string& url) override;
  void OnBrowserHttpResponse(const std::string& url, const std::string& status_code) override;
  void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) override;
  void OnBrowserClosed() override;

  IQuorInAppBrowser* browser() { return browser_.get(); }
  // A new browser made now (after a test switched the environment or the library), every
  // subscription dropped.
  static void ResetForTests();

 private:
  QuorInAppBrowser() = default;
  std::unique_ptr<IQuorInAppBrowser> browser_;
};

}  // namespace Quorvik::IABrowser
