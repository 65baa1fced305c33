/*
 * Simulates an in-app browser behind Java classes that are registered when the module loads.
 * Static calls are converted and passed to the current library, which queues loads, closes and
 * script commands for one worker thread. The worker runs them in posted order and reports to the
 * delegate and the page listener. One mutex guards the queue, page, delegate and scripts, and it
 * is released before either of them is called. A recording variant notes each call before it
 * passes it on.
 */
#include "engine/android/browser_library.h"

#include <cctype>

#include "engine/android/android_environment.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/sdk/backend_slot.h"

namespace kiln::android {

namespace {

BackendSlot<BrowserLibrary, SimulatedBrowserLibrary> slot;

// Returns a reference, so the fallback is a static string that outlives the call. The index is not
// checked here: Resolve has already matched the argument count.
const std::string& S(const JArgs& a, size_t i) {
  static const std::string empty;
  auto* s = std::get_if<std::string>(&a[i]);
  return s ? *s : empty;
}

// Anything but a live object gives the default options, and a field that holds no bool keeps its
// default. The fields are read straight from the object, without a check of its class.
BrowserOptions OptionsOf(const JValue& v) {
  BrowserOptions o;
  auto* object = std::get_if<std::shared_ptr<JavaObjectState>>(&v);
  if (!object || !*object) return o;
  JValue nav = (*object)->Get("navigation_enabled"), input = (*object)->Get("input_html_tags_enabled");
  if (auto* b = std::get_if<bool>(&nav)) o.navigation_enabled = *b;
  if (auto* b = std::get_if<bool>(&input)) o.input_html_tags_enabled = *b;
  return o;
}

bool Register() {
  using T = JType;
  // Asks for the library at each call, so one installed later with Set is used without registering
  // the classes again.
  auto lib = [] { return BrowserLibrary::Current(); };
  auto options = std::make_shared<JavaClassDef>(BROWSER_OPTIONS_CLASS);
  options->Field("navigation_enabled", T::Bool, false).Field("input_html_tags_enabled", T::Bool, false);
  auto cls = std::make_shared<JavaClassDef>(BROWSER_LIBRARY_CLASS);
  cls->StaticMethod("setDelegate", {T::Object}, T::Void, [lib](const JArgs& a) {
        auto* proxy = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&a[0]);
        // A proxy for another interface is refused before the library sees it. Null passes this
        // test and clears the delegate.
        if (proxy && *proxy && (*proxy)->interfaceName() != BROWSER_LISTENER_INTERFACE)
          throw JavaException("java.lang.ClassCastException: the delegate is not a " + std::string(BROWSER_LISTENER_INTERFACE));
        lib()->SetDelegate(proxy ? *proxy : nullptr);
        return JValue{};
      })
      .StaticMethod("openURL", {T::String, T::Object}, T::Void, [lib](const JArgs& a) { lib()->OpenURL(S(a, 0), OptionsOf(a[1])); return JValue{}; })
      .StaticMethod("loadHTML", {T::String, T::Object}, T::Void, [lib](const JArgs& a) { lib()->LoadHTML(S(a, 0), OptionsOf(a[1])); return JValue{}; })
      .StaticMethod("closeBrowser", {}, T::Void, [lib](const JArgs&) { lib()->CloseBrowser(); return JValue{}; })
      .StaticMethod("executeJS", {T::String}, T::Void, [lib](const JArgs& a) { lib()->ExecuteJS(S(a, 0)); return JValue{}; })
      .StaticMethod("clearCache", {}, T::Void, [lib](const JArgs&) { lib()->ClearCache(); return JValue{}; })
      .StaticMethod("setDisplayOptions", {T::Object}, T::Void, [lib](const JArgs& a) { lib()->SetDisplayOptions(OptionsOf(a[0])); return JValue{}; })
      .StaticMethod("isInAppBrowserOpened", {}, T::Bool, [lib](const JArgs&) { return JValue{lib()->IsInAppBrowserOpened()}; });
  AndroidEnvironment::RegisterClass(options);
  AndroidEnvironment::RegisterClass(cls);
  return true;
}

// Exists only so that its initialiser runs Register at load. That builds the definitions; no
// library is asked for until a method is called.
[[maybe_unused]] const bool registered = Register();

// Searching backwards from position 0 can match only at the start, which makes rfind a prefix
// test.
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::shared_ptr<BrowserLibrary> BrowserLibrary::Current() { return slot.Current(); }
void BrowserLibrary::Set(std::shared_ptr<BrowserLibrary> library) { slot.Set(std::move(library)); }

// With navigation on and input tags off this gives "nav=1 input=0". The log and the recorded calls
// share this format.
std::string OptionsText(BrowserOptions o) {
  return std::string("nav=") + (o.navigation_enabled ? "1" : "0") + " input=" + (o.input_html_tags_enabled ? "1" : "0");
}

// The worker may enter Run before this constructor returns, so the members it uses have to be
// declared ahead of thread_.
SimulatedBrowserLibrary::SimulatedBrowserLibrary() : thread_([this] { Run(); }) {}

// The flag is set under the mutex so that the worker cannot miss it between testing its condition
// and going to sleep. The join lasts until the jobs still queued have run.
SimulatedBrowserLibrary::~SimulatedBrowserLibrary() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SimulatedBrowserLibrary::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue after the wait means stopping. With two jobs left at shutdown, both run
      // first and the third pass returns.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop; otherwise WaitIdle could see an empty queue and return
      // before the job has run.
      busy_ = true;
    }
    // Runs without the lock because jobs take the mutex themselves. An exception leaving the
    // thread would end the program, so it is logged and the next job goes on.
    try {
      job();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("[browser] a callback failed: ") + e.what());
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

void SimulatedBrowserLibrary::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// Must not be called from a delegate or listener on the worker: busy_ stays true until that job
// ends, so the wait would never finish.
void SimulatedBrowserLibrary::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SimulatedBrowserLibrary::Notify(const std::string& method, JArgs args) {
  std::shared_ptr<AndroidJavaProxy> delegate;
  {
    std::lock_guard lock(mutex_);
    // The copy keeps the delegate alive during the call even if another thread replaces it, and
    // calling it unlocked lets it call back into the library. Without a delegate the event is
    // dropped.
    delegate = delegate_;
  }
  if (delegate) delegate->Invoke(method, args);
}

void SimulatedBrowserLibrary::SetDelegate(std::shared_ptr<AndroidJavaProxy> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

// Runs on the worker. A non-null html is the page itself; null means that url decides where the
// body comes from. The delegate hears of the start, then either of the error alone or of the HTTP
// response for web addresses, followed by the finish once the page is shown.
void SimulatedBrowserLibrary::Load(const std::string& url, const std::string* html, BrowserOptions options) {
  Notify("onBrowserStartedLoading", {url});
  std::string error, body;
  bool scripted_page = false;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [part, e] : errors_)
      if (url.find(part) != std::string::npos) error = e;
    if (auto it = pages_.find(url); it != pages_.end()) {
      body = it->second;
      scripted_page = true;
    }
  }
  // Given HTML needs no connection or file, but a scripted error that matches its address still
  // fails it below.
  if (html) {
    body = *html;
  } else if (error.empty() && url.rfind(ANDROID_ASSET_PREFIX, 0) == 0) {
    std::string path = url.substr(std::string(ANDROID_ASSET_PREFIX).size());
    // The test for ".." comes first, so such a path is reported as not found without reading a
    // file.
    if (path.find("..") != std::string::npos || !ReadFile(JoinPath(Application::streamingAssetsPath(), path), body))
      error = "net::ERR_FILE_NOT_FOUND";
  } else if (error.empty() && IsWebAddress(url)) {
    // Checked before the scripted page counts, so a scripted web page fails too while the device
    // is offline.
    if (!Application::internetReachable()) error = "net::ERR_INTERNET_DISCONNECTED";
    else if (!scripted_page) body = "<html><body><p>Page at " + url + "</p></body></html>";
  } else if (error.empty() && !scripted_page) {
    error = "net::ERR_UNKNOWN_URL_SCHEME";
  }
  if (!error.empty()) {
    Debug::Log("[browser] " + url + " failed: " + error);
    Notify("onBrowserFinishedLoadingWithError", {url, error});
    // Returns before Show, so the stored page and the listener are left alone after a failure.
    return;
  }
  if (!html && IsWebAddress(url)) Notify("onBrowserHttpResponse", {url, std::string("200")});
  Show(BrowserPage{true, url, TextOf(body), options});
  Notify("onBrowserFinishedLoading", {url});
}

void SimulatedBrowserLibrary::Show(BrowserPage page) {
  std::function<void(const BrowserPage&)> listener;
  {
    std::lock_guard lock(mutex_);
    page_ = page;
    // Copied under the lock and called after it, so the listener may call page() without a
    // deadlock.
    listener = page_listener_;
  }
  if (page.open) {
    // Only the log is shortened: a text of 401 bytes is logged as 400 and three dots, while the
    // listener gets it whole.
    std::string excerpt = page.text.size() > 400 ? page.text.substr(0, 400) + "..." : page.text;
    Debug::Log("[browser] showing " + page.url + " (" + OptionsText(page.options) + "): " + excerpt);
  } else {
    Debug::Log("[browser] closed");
  }
  if (listener) listener(page);
}

void SimulatedBrowserLibrary::OpenURL(const std::string& url, BrowserOptions options) {
  {
    std::lock_guard lock(mutex_);
    page_.open = true;  // the browser view opens at once, the page follows
    page_.url = url;
  }
  // Captures copies, since the job runs after the caller's string may be gone.
  Post([this, url, options] { Load(url, nullptr, options); });
}

void SimulatedBrowserLibrary::LoadHTML(const std::string& html, BrowserOptions options) {
  {
    std::lock_guard lock(mutex_);
    page_.open = true;
    page_.url = "about:blank";
  }
  // The pointer refers to the lambda's own copy of the text, which lives until the job has
  // finished.
  Post([this, html, options] { Load("about:blank", &html, options); });
}

void SimulatedBrowserLibrary::CloseBrowser() {
  bool was_open;
  {
    std::lock_guard lock(mutex_);
    // Read and cleared under one lock, so of two closes in a row only the first posts the closed
    // event. That event waits behind the loads already queued.
    was_open = page_.open;
    page_.open = false;
  }
  if (!was_open) return;
  Post([this] {
    Show(BrowserPage{});
    Notify("onBrowserClosed", {});
  });
}

// No script is run; the command text itself comes back to the delegate as the callback's argument.
void SimulatedBrowserLibrary::ExecuteJS(const std::string& command) {
  Post([this, command] { Notify("onBrowserJSCallback", {command}); });
}

// Nothing is kept between loads, so there is nothing to clear.
void SimulatedBrowserLibrary::ClearCache() {}

// Changes the stored page without telling the listener. The next page shown brings its own options
// and replaces these.
void SimulatedBrowserLibrary::SetDisplayOptions(BrowserOptions options) {
  std::lock_guard lock(mutex_);
  page_.options = options;
}

bool SimulatedBrowserLibrary::IsInAppBrowserOpened() {
  std::lock_guard lock(mutex_);
  return page_.open;
}

// Read when a load runs, not when it is posted, so it also affects loads still waiting in the
// queue. The same part again replaces its error.
void SimulatedBrowserLibrary::ScriptError(const std::string& url_part, const std::string& error) {
  std::lock_guard lock(mutex_);
  errors_[url_part] = error;
}

void SimulatedBrowserLibrary::ScriptPage(const std::string& url, const std::string& html) {
  std::lock_guard lock(mutex_);
  pages_[url] = html;
}

void SimulatedBrowserLibrary::ClearScripts() {
  std::lock_guard lock(mutex_);
  errors_.clear();
  pages_.clear();
}

BrowserPage SimulatedBrowserLibrary::page() const {
  std::lock_guard lock(mutex_);
  return page_;
}

void SimulatedBrowserLibrary::SetPageListener(std::function<void(const BrowserPage&)> listener) {
  std::lock_guard lock(mutex_);
  page_listener_ = std::move(listener);
}

// Reduces HTML to its visible words in one pass: "<p>Hi</p><b>you</b>" gives "Hi you". Entities
// such as &amp; are left as they are.
std::string SimulatedBrowserLibrary::TextOf(const std::string& html) {
  std::string out;
  bool in_tag = false, space = false;
  std::string tag;
  bool skip = false;  // inside <head>, <script> or <style>
  for (char c : html) {
    if (in_tag) {
      if (c == '>') {
        in_tag = false;
        std::string name;
        for (char t : tag) {
          // The name ends at the first space and is lowered, so "SCRIPT src=x" counts as "script".
          // The casts matter because the character functions are undefined for negative values,
          // which bytes above 127 can be.
          if (std::isspace(static_cast<unsigned char>(t))) break;
          name += static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
        }
        if (name == "script" || name == "style" || name == "head") skip = true;
        if (name == "/script" || name == "/style" || name == "/head") skip = false;
        space = true;  // a tag separates words
      } else {
        tag += c;
      }
      continue;
    }
    if (c == '<') {
      in_tag = true;
      tag.clear();
      continue;
    }
    // Comes after the tag handling, so the closing tag that ends the skipped part is still seen.
    if (skip) continue;
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = true;
      continue;
    }
    // A space is written only when another visible character follows, so runs shrink to one and
    // none is left at either end.
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The list has its own mutex, released before the base method runs, so the two locks are never
// held together here.
void RecordingBrowserLibrary::Add(std::string line) {
  std::lock_guard lock(calls_mutex_);
  calls_.push_back(std::move(line));
}
std::vector<std::string> RecordingBrowserLibrary::calls() const {
  std::lock_guard lock(calls_mutex_);
  return calls_;
}
void RecordingBrowserLibrary::ClearCalls() {
  std::lock_guard lock(calls_mutex_);
  calls_.clear();
}
void RecordingBrowserLibrary::SetDelegate(std::shared_ptr<AndroidJavaProxy> delegate) {
  // Recorded before the call is passed on, so the line is there before the worker can report
  // anything that results from it.
  Add("setDelegate");
  SimulatedBrowserLibrary::SetDelegate(std::move(delegate));
}
void RecordingBrowserLibrary::OpenURL(const std::string& url, BrowserOptions options) {
  Add("openURL " + url + " " + OptionsText(options));
  SimulatedBrowserLibrary::OpenURL(url, options);
}
void RecordingBrowserLibrary::LoadHTML(const std::string& html, BrowserOptions options) {
  // The HTML itself is left out of the line; only the options are recorded.
  Add("loadHTML " + OptionsText(options));
  SimulatedBrowserLibrary::LoadHTML(html, options);
}
void RecordingBrowserLibrary::CloseBrowser() {
  Add("closeBrowser");
  SimulatedBrowserLibrary::CloseBrowser();
}
void RecordingBrowserLibrary::ExecuteJS(const std::string& command) {
  Add("executeJS " + command);
  SimulatedBrowserLibrary::ExecuteJS(command);
}
void RecordingBrowserLibrary::ClearCache() {
  Add("clearCache");
  SimulatedBrowserLibrary::ClearCache();
}
void RecordingBrowserLibrary::SetDisplayOptions(BrowserOptions options) {
  Add("setDisplayOptions " + OptionsText(options));
  SimulatedBrowserLibrary::SetDisplayOptions(options);
}
bool RecordingBrowserLibrary::IsInAppBrowserOpened() {
  // Queries are recorded too, so polling this adds a line each time.
  Add("isInAppBrowserOpened");
  return SimulatedBrowserLibrary::IsInAppBrowserOpened();
}

}  // namespace kiln::android
